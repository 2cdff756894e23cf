#pragma once

#include <QString>
#include <QStringList>

// Holds a list of text lines kept with a form: SQL and script templates that are filled in
// by replacing markers before they are run.
class TTexto {
public:
    TTexto() = default;
    explicit TTexto(const QStringList &lines) : m_lines(lines) {}

    const QStringList &Texto() const { return m_lines; }
    void setTexto(const QStringList &lines) { m_lines = lines; }

    // The lines joined with "\n"; setting splits at line breaks ("\r\n" or "\n").
    QString text() const;
    void setText(const QString &text);

    // Replaces every occurrence of sAnterior (case-sensitive) in the whole text by sNuevo;
    // the lines take the new text, which is also returned.
    QString Reemplazar(const QString &sAnterior, const QString &sNuevo);

private:
    QStringList m_lines;
};
