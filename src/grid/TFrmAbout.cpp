/*
 * Builds the "Ayuda" dialog that shows the filter notation. A static list of lines, each with a
 * bold flag, is laid out by the constructor as one label per line inside the content widget of a
 * scroll area. The content widget is sized to the widest label, so long lines scroll sideways. A
 * "Cerrar" button below the scroll area rejects the dialog, and the form opens centred on its
 * screen.
 */
#include "TFrmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace grid {

const QList<TFrmAbout::Linea> &TFrmAbout::lineas()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe; the returned reference stays valid for the rest of the program.
    static const QList<Linea> texto = {
        {QStringLiteral("FILTROS CAMPOS DE TEXTO:"), true},
        {QStringLiteral("*   Para buscar los campos coincidentes ejemplo:"), false},
        {QStringLiteral("       Libro* para buscar los que comienzan con: libro"), false},
        {QStringLiteral("       *cion para buscar los que terminan con: cion"), false},
        {QStringLiteral("       *pez* para buscar los que tienen en medio la palabra: pez"), false},
        {QStringLiteral(";   El punto y coma es para separar varios filtros por ejemplo:"), false},
        {QStringLiteral("       Para buscar: Teclados y Mouses: tecl;mous"), false},
        {QStringLiteral("       Para buscar los códigos: 001, 002 y 003 así: 001;002;003;004 en el mismo filtro."), false},
        {QStringLiteral("!   Para EXCLUIR idems en el filtro ejemplo:"), false},
        {QStringLiteral("       Si desea excluir los números 5,6 y 7:   !5;!6;!7"), false},
        {QStringLiteral("       Si desea excluir los colores rojo, verde y negro:  !rojo;!verde;!negro"), false},
        {QStringLiteral("       Si desea excluir los nombres: carlos, pedro y juan: !carlos;!pedro;!juan"), false},
        {QStringLiteral("FILTROS CAMPOS DE NUMERICOS:"), true},
        {QStringLiteral("    Valores iguales a algún valor.  Si desea buscar un valor igual, solo debe colocarlo en el filtro."), false},
        {QStringLiteral("    Ejemplo: para buscar los valores iguales a \"0\", solo coloque 0 en el filtro"), false},
        {QStringLiteral(">   Mayor que, ejemplo: (Teclado: Alt+62)"), false},
        {QStringLiteral("       Para buscar todos los valores mayores que 3:   >3"), false},
        {QStringLiteral("       Para buscar todos los valores mayores de 0.25:  > 0.25 "), false},
        {QStringLiteral("       Solo funciona con campos numéricos"), false},
        {QStringLiteral(">   Menor que, ejemplo: (Teclado: Alt+60)"), false},
        {QStringLiteral("       Para buscar todos los valores menores que 100:   <100"), false},
        {QStringLiteral("       Para buscar todos los valores menores de 13.25:  <13.25"), false},
        {QStringLiteral("       También solo funciona con campos numéricos"), false},
        {QStringLiteral("-   RANGOS de números ejemplo:"), false},
        {QStringLiteral("       Para buscar los valores dentro un rango de 1 y 5 se hace así:  1-5, se utiliza el guión medio"), false},
        {QStringLiteral("       Para buscar los valores dentro un rango de 10.50 y 20 se hace así: 10.50-20"), false},
    };
    return texto;
}

TFrmAbout::TFrmAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ayuda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(725, 500);

    FScrollbox = new QScrollArea(this);
    FScrollbox->setGeometry(0, 0, 715, 420);
    auto *contenido = new QWidget;
    int top = 0;
    int ancho = 0;
    // Each label sits 25 pixels below the previous one, starting at 25. With the 26 lines above,
    // the last label lands at 650 and the content is 690 high, taller than the 420-pixel scroll
    // area, so a vertical scroll bar appears.
    for (const Linea &linea : lineas()) {
        auto *label = new QLabel(linea.texto, contenido);
        // Plain text keeps lines such as "<100" or "<13.25" literal, instead of letting Qt guess
        // they are rich-text markup.
        label->setTextFormat(Qt::PlainText);
        QFont f = label->font();
        f.setPointSize(12);
        f.setBold(linea.negrita);
        label->setFont(f);
        top += 25;
        // The label must take its text's size before its width is read on the next lines;
        // otherwise ancho would measure the default label size.
        label->adjustSize();
        label->move(25, top);
        ancho = std::max(ancho, label->x() + label->width());
    }
    // A 25-pixel margin is added on the right and 40 below the last line; this size decides
    // whether the scroll area scrolls.
    contenido->resize(ancho + 25, top + 40);
    // The scroll area is not set to resize its widget, so the content keeps the size computed
    // above and the area scrolls over it.
    FScrollbox->setWidget(contenido);

    FBtnCancel = new QPushButton(QStringLiteral("Cerrar"), this);
    FBtnCancel->setGeometry(10, 440, 75, 25);
    connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog is centred on the available area of its own screen, and stays where the window
    // system puts it when no screen is known.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace grid
