/*
 * Builds message boxes from style flags: buttonsOf takes the button set from the low four bits and
 * iconOf the icon from the next four, then fMsgSistema adds the buttons with their captions, maps
 * each to its modal-result code, picks the default and escape buttons and runs the box modally.
 * applicationTitle supplies the caption, and NoEscapeFilter keeps a box that has no escape button
 * from being dismissed.
 */
#include "SystemMessage.h"
#include "ModalResult.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace dialogs {

namespace {

constexpr auto kDefaultTitle = "Brenlo Admin";

// Keeps a box open on Esc and on its close box, as the system does for boxes without a
// button that means "cancel".
class NoEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            // Ignoring as well as filtering leaves the close event unaccepted, so the window stays
            // open.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct ButtonSpec {
    QMessageBox::StandardButton button;
    const char *caption;
    int code;
};

QList<ButtonSpec> buttonsOf(int flags)
{
    static const ButtonSpec ok{QMessageBox::Ok, "Aceptar", mrOk};
    static const ButtonSpec cancel{QMessageBox::Cancel, "Cancelar", mrCancel};
    static const ButtonSpec abort{QMessageBox::Abort, "Anular", mrAbort};
    static const ButtonSpec retry{QMessageBox::Retry, "Reintentar", mrRetry};
    static const ButtonSpec ignore{QMessageBox::Ignore, "Omitir", mrIgnore};
    static const ButtonSpec yes{QMessageBox::Yes, "Sí", mrYes};
    static const ButtonSpec no{QMessageBox::No, "No", mrNo};
    // Only the low nibble is the button set: 0x24 (mbYesNo | mbIconQuestion) gives 0x04, Yes and
    // No; an unknown value such as 0x06 falls back to OK alone.
    switch (flags & 0x0F) {
    case mbOkCancel:
        return {ok, cancel};
    case mbAbortRetryIgnore:
        return {abort, retry, ignore};
    case mbYesNoCancel:
        return {yes, no, cancel};
    case mbYesNo:
        return {yes, no};
    case mbRetryCancel:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon iconOf(int flags)
{
    // The next nibble is the icon: 0x24 gives 0x20, Question; mbDefButton2 alone gives 0, no icon.
    switch (flags & 0xF0) {
    case mbIconError:
        return QMessageBox::Critical;
    case mbIconQuestion:
        return QMessageBox::Question;
    case mbIconWarning:
        return QMessageBox::Warning;
    case mbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    if (!QCoreApplication::instance())
        return name.isEmpty() ? QString::fromLatin1(kDefaultTitle) : name;
    // Qt answers the executable's file name when the program never set a name.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // A name equal to the executable's file name, its base name or argv[0]'s file name counts as
    // unset, so "tool" from "tool.exe" gives the default title.
    const QString argv0 = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    if (name.isEmpty() || name == exe.fileName() || name == exe.completeBaseName()
        || name == argv0) {
        return QString::fromLatin1(kDefaultTitle);
    }
    return name;
}

int fMsgSistema(const QString &text, int flags)
{
    QMessageBox box(iconOf(flags), applicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QHash<QAbstractButton *, int> codes;
    QList<QPushButton *> order;
    QPushButton *escape = nullptr;
    const QList<ButtonSpec> specs = buttonsOf(flags);
    for (const ButtonSpec &spec : specs) {
        QPushButton *button = box.addButton(spec.button);
        button->setText(QString::fromUtf8(spec.caption));
        codes.insert(button, spec.code);
        order.append(button);
        if (spec.code == mrCancel)
            escape = button;
    }
    // With no Cancel, a lone OK becomes the escape button; Yes/No and Abort/Retry/Ignore sets get
    // none.
    if (!escape && specs.size() == 1)
        escape = order.first();

    // mbDefButton3 wins over mbDefButton2; an index past the last button, as with mbYesNo |
    // mbDefButton3, falls back to the first.
    const int defaultIndex = (flags & mbDefButton3) ? 2 : (flags & mbDefButton2) ? 1 : 0;
    box.setDefaultButton(order.value(defaultIndex, order.first()));

    NoEscapeFilter noEscape;
    if (escape) {
        box.setEscapeButton(escape);
    } else {
        // Without an escape button the close box is hidden and the filter swallows Close and Esc,
        // so only a button ends the box.
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(&noEscape);
    }

    box.exec();
    // mrCancel is the answer when no mapped button was clicked.
    return codes.value(box.clickedButton(), mrCancel);
}

void showMessage(const QString &text)
{
    fMsgSistema(text, mbOk);
}

void showInformation(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Información"), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    // This box has a fixed caption rather than applicationTitle and only relabels its OK button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
}

} // namespace dialogs
