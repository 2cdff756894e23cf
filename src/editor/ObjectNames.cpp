#include "ObjectNames.h"

#include <QRegularExpression>

namespace editor {

namespace {

// Names may hold any letter the server accepts, not only ASCII ones.
constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption
                          | QRegularExpression::UseUnicodePropertiesOption;

} // namespace

QString ObtenerNombreObjetoSQL_Regex(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(?:PROCEDURE|FUNCTION|TRIGGER)\\s+(IF\\s+EXISTS\\s+)?(`|\"|)?(\\w+)\\2?"),
        kOptions);
    const QRegularExpressionMatch match = re.match(sql);
    return match.hasMatch() ? match.captured(3) : QString();
}

QString createdRoutineName(const QString &texto)
{
    static const QRegularExpression re(
        QStringLiteral("\\bCREATE\\s+(?:DEFINER=\\S+\\s+)?(PROCEDURE|FUNCTION)\\s+`?(\\w+)`?"),
        kOptions);
    const QRegularExpressionMatch match = re.match(texto);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace editor
