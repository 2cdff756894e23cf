/*
 * Loads the editor text from files and writes it back, autosaves, fills a query from a folder's
 * file names, and handles recovery copies and closing. LoadFile and pEscribirArchivo report
 * failures by throwing db::DbError. Interactive callers catch and show the error, while the
 * autosave only logs it. Each successful load or write clears the editor's modified flag through
 * pMarcarComoGuardado, and closeEvent reads that flag through textoSinGuardar. The recovery entry
 * is copied in the background while typing and removed when the window closes.
 */
#include "TaMdiEdicion.h"

#include "ObjectNames.h"
#include "RecoveryFactories.h"
#include "RecoveryStore.h"
#include "SqlEditor.h"
#include "TMsgGuardarCambios.h"

#include "db/ErrorDisplay.h"
#include "dialogs/TextPrompt.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QtDebug>

namespace editor {

namespace {

// SQL files written elsewhere are often in the Windows code page rather than UTF-8.
QString decodeFile(const QByteArray &bytes)
{
    // The bytes are first decoded as strict UTF-8. If any sequence is invalid, the whole file is
    // decoded as Latin-1 instead, which maps every byte to one character and cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

} // namespace

// Either call that fails throws before the editor is touched, so the old text stays. FileName is
// not changed here; callers set it.
void TaMdiEdicion::LoadFile(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("No se puede abrir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(AFileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw db::DbError(QStringLiteral("No se puede leer el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(AFileName), file.errorString()));
    m1->replaceWholeText(decodeFile(bytes));
    // The text is the file's: closing the window loses nothing.
    pMarcarComoGuardado();
}

void TaMdiEdicion::pCargarArchivoConDialogo()
{
    // The dialog accepts only an existing file. Cancelling, or ending with no selection, leaves
    // everything as it was.
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setNameFilters({QStringLiteral("Archivos SQL (*.sql)"), QStringLiteral("Todos los Archivos (*.*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        // On a load failure the error is shown and FileName, the panel and the title stay
        // unchanged.
        LoadFile(path);
    } catch (const db::DbError &error) {
        db::showError(error);
        return;
    }
    // FileName keeps only the file's name here, while panel 1 shows the full path.
    FileName = QFileInfo(path).fileName();
    setTextoPanel(1, QDir::toNativeSeparators(path));
    ExtraerNombreYActualizarCaption();
    pBuscarNombreParaTab();
}

// Returns false on cancel or on a failed write. fGuardarAntesDeCerrar passes that on so the close
// is stopped.
bool TaMdiEdicion::SaveFile()
{
    QFileDialog dialog(this, QStringLiteral("Guardar Archivo SQL"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setNameFilters({QStringLiteral("Archivos SQL (*.sql)"), QStringLiteral("Todos los archivos (*.*)")});
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Guardar"));
    // The suggested name comes from the SQL object named in the text.
    dialog.selectFile(ObtenerNombreObjetoSQL_Regex(m1->text()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        pEscribirArchivo(path);
    } catch (const db::DbError &error) {
        db::showError(error);
        return false;
    }
    FileName = path;
    setWindowTitle(path);
    ExtraerNombreYActualizarCaption();
    return true;
}

// Writes only over a file that already exists, so it never creates one. It can still throw from
// pEscribirArchivo.
void TaMdiEdicion::SaveToFileExistingFile()
{
    if (FileName.isEmpty() || !QFileInfo::exists(FileName))
        return;
    pEscribirArchivo(FileName);
}

void TaMdiEdicion::pEscribirArchivo(const QString &path)
{
    // Written whole or not at all: a failed write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw db::DbError(QStringLiteral("No se puede escribir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The document's bytes are written as the editor holds them, with no conversion here.
    const QByteArrayView bytes = m1->documentBytes();
    file.write(bytes.data(), bytes.size());
    if (!file.commit())
        throw db::DbError(QStringLiteral("No se puede escribir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    pMarcarComoGuardado();
}

// The title is the routine name found in the text, or FileName when none is found.
void TaMdiEdicion::ExtraerNombreYActualizarCaption()
{
    const QString nombre = createdRoutineName(m1->text());
    setWindowTitle(nombre.isEmpty() ? FileName : nombre);
}

// index > 0 means the space was not typed at the start of a line.
void TaMdiEdicion::pTeclaSoltada(int key)
{
    if (key == Qt::Key_Space) {
        int line = 0;
        int index = 0;
        m1->getCursorPosition(&line, &index);
        if (index > 0)
            pMayusculaAlEscribir();
    }
    setTextoPanel(0, QStringLiteral("Grabando archivo si existe ..."));
    // Every key release restarts this 5 s countdown, so the autosave waits for a pause in typing.
    TimerSave->start(5000);
}

void TaMdiEdicion::TimerSaveTimer()
{
    // The autosave never reports: a file that is gone, or cannot be written now, is simply
    // tried again on the next tick.
    try {
        // This does nothing when FileName is empty or the file is gone.
        SaveToFileExistingFile();
    } catch (const db::DbError &error) {
        qWarning().noquote() << error.message();
    }
    setTextoPanel(0, QStringLiteral("Listo !!!"));
    // The timer restarts itself, so once started, the autosave is tried every 5 s for as long as
    // the window lives.
    TimerSave->start(5000);
}

// Asks for a folder, a field of q and a file pattern, then appends one record to q per matching
// file name, in name order. Cancelling any prompt, or a field that findField rejects, ends
// silently. Empty answers raise an error that is shown. For example, pattern "*.xml" over a folder
// holding a.xml and b.xml posts two records.
void TaMdiEdicion::pCargarNombresDeArchivos()
{
    const QString carpeta = QFileDialog::getExistingDirectory(this, QString(), QString(),
                                                              QFileDialog::ShowDirsOnly);
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        return;
    QString campo;
    if (!dialogs::fPedirTexto(QStringLiteral("NOMBRE DE CAMPO BD"),
                              QStringLiteral("Ingrese el nombre del campo de la Query para insertar el nombre del archivo"),
                              campo))
        return;
    try {
        if (campo.isEmpty())
            throw db::DbError(QStringLiteral("Debe ingresar el nombre del campo de la query seleccionada ..."));
        QString extension;
        if (!dialogs::fPedirTexto(QStringLiteral("EXTENSION DE LOS ARCHIVOS"),
                                  QStringLiteral("Ingrese la extension, Ej: *.fr3, *.xml. etc"), extension))
            return;
        if (extension.isEmpty())
            throw db::DbError(QStringLiteral("Debe ingresar la extension de los archivos a buscar (*.xml, *.dfm, etc.)..."));
        if (!q.findField(campo))
            return;
        // The answer is used as a name filter, so it needs a wildcard form such as "*.xml"; "xml"
        // alone matches only a file named exactly that.
        const QStringList archivos = QDir(carpeta).entryList({extension}, QDir::Files, QDir::Name);
        for (const QString &archivo : archivos) {
            q.append();
            q.fieldByName(campo).setAsString(archivo);
            q.post();
        }
    } catch (const db::DbError &error) {
        db::showError(error);
    }
}

// ---- recovery and closing

RecoveryStore::Entry TaMdiEdicion::fEntradaRecuperacion() const
{
    // The entry carries no text; callers add it. Its id is m_idRecuperacion, the same id
    // closeEvent removes.
    RecoveryStore::Entry entry;
    entry.id = m_idRecuperacion;
    entry.kind = tipoVentana();
    entry.caption = windowTitle();
    entry.time = QDateTime::currentDateTime();
    entry.fileName = FileName;
    entry.server = fServidorDeSesion(datos());
    return entry;
}

void TaMdiEdicion::pGuardarRecuperacion()
{
    // The text is encoded and saved synchronously here, unlike the background copy below.
    RecoveryStore::Entry entry = fEntradaRecuperacion();
    entry.text = m1->wholeText();
    RecoveryStore::instance().save(entry);
}

void TaMdiEdicion::pGuardarRecuperacionDeFondo()
{
    // Only the document's bytes are copied here: encoding and the write to disk of a long
    // text would stall the typing this follows.
    RecoveryStore::instance().saveInBackground(fEntradaRecuperacion(), m1->wholeBytes());
}

void TaMdiEdicion::pMarcarComoGuardado()
{
    // Clearing the editor's modified flag is what tells textoSinGuardar that nothing would be
    // lost.
    m1->setModified(false);
}

bool TaMdiEdicion::textoSinGuardar() const
{
    if (!m1->isModified())
        return false;
    // An empty text that never had a file has nothing to lose.
    return !(FileName.isEmpty() && m1->length() == 0);
}

bool TaMdiEdicion::fGuardarAntesDeCerrar()
{
    // A file that already exists is overwritten without a dialog. Otherwise the save dialog asks
    // for a path, and cancelling it keeps the window open.
    if (!FileName.isEmpty() && QFileInfo::exists(FileName)) {
        try {
            SaveToFileExistingFile();
            return true;
        } catch (const db::DbError &error) {
            db::showError(error);
            return false;
        }
    }
    return SaveFile();
}

void TaMdiEdicion::closeEvent(QCloseEvent *event)
{
    // The window that opened the session's transaction does not leave it behind unasked.
    Session &sesion = datos().sesion;
    // The transaction is settled before any question about unsaved text. If it is left unresolved,
    // the close stops there.
    if (sesion.transaction().owner() == this && !forms::fResolverTransaccion(sesion, this)) {
        event->ignore();
        return;
    }
    if (textoSinGuardar()) {
        // Save closes only if the save succeeds, Discard closes without saving, and Cancel keeps
        // the window open.
        switch (fPreguntarGuardarCambios(windowTitle(), this)) {
        case RespuestaCierre::Guardar:
            if (!fGuardarAntesDeCerrar()) {
                event->ignore();
                return;
            }
            break;
        case RespuestaCierre::Descartar:
            break;
        case RespuestaCierre::Cancelar:
            event->ignore();
            return;
        }
    }
    // The timer is stopped before the entry is removed, so a pending tick cannot write the
    // recovery copy back afterwards.
    m_timerRecuperacion->stop();
    RecoveryStore::instance().remove(m_idRecuperacion);
    // A window shown full goes back into its frame, which the close then takes down with it.
    if (m_subVentanaApartada)
        pVentanaFull();
    Tamdi::closeEvent(event);
}

} // namespace editor
