#pragma once

#include <QString>

namespace editor {

// The name after the first PROCEDURE, FUNCTION or TRIGGER word (after IF EXISTS when there
// is one, without its quotes), for a default file name; empty when there is none. A
// schema-qualified name gives the schema.
QString ObtenerNombreObjetoSQL_Regex(const QString &sql);

// The routine name of the first CREATE [DEFINER=...] PROCEDURE|FUNCTION of `texto`, for the
// window caption; empty when there is none.
QString createdRoutineName(const QString &texto);

} // namespace editor
