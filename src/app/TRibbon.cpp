/*
 * Builds the tab widget of ribbon pages. addPage makes a fixed-height page whose horizontal layout
 * ends in a stretch, and addGroup inserts each new group just before that stretch. groups reads
 * the page's layout back in order and keeps only the group widgets. A page index passed to
 * addGroup must come from addPage, because addGroup casts the page's layout to QHBoxLayout.
 */
#include "TRibbon.h"
#include "TRibbonGrupo.h"

#include <QHBoxLayout>
#include <QTabBar>

namespace {

constexpr int kAltoPagina = 92;

} // namespace

TRibbon::TRibbon(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon1"));
    setDocumentMode(true);
    setUsesScrollButtons(true);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int TRibbon::addPage(const QString &caption)
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("ribbonPagina"));
    pagina->setFixedHeight(kAltoPagina);
    auto *layout = new QHBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    // addGroup inserts at count() - 1, so this stretch must stay the layout's last item.
    layout->addStretch(1);
    return addTab(pagina, caption);
}

TRibbonGrupo *TRibbon::addGroup(int page, const QString &caption)
{
    QWidget *pagina = widget(page);
    auto *layout = static_cast<QHBoxLayout *>(pagina->layout());
    auto *grupo = new TRibbonGrupo(caption, pagina);
    // Before the closing stretch: groups stay packed to the left.
    layout->insertWidget(layout->count() - 1, grupo);
    return grupo;
}

QList<TRibbonGrupo *> TRibbon::groups(int page) const
{
    QList<TRibbonGrupo *> grupos;
    if (QWidget *pagina = widget(page)) {
        QLayout *layout = pagina->layout();
        for (int i = 0; i < layout->count(); ++i) {
            // The trailing stretch has no widget, so the cast gives nullptr and the stretch is
            // skipped.
            if (auto *g = qobject_cast<TRibbonGrupo *>(layout->itemAt(i)->widget()))
                grupos << g;
        }
    }
    return grupos;
}
