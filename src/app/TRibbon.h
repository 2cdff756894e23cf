#pragma once

#include <QTabWidget>

class TRibbonGrupo;

// The main window's ribbon: pages of command groups on tabs.
class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget *parent = nullptr);

    // A new page at the end; its groups are added with addGroup.
    int addPage(const QString &caption);
    TRibbonGrupo *addGroup(int page, const QString &caption);

    QList<TRibbonGrupo *> groups(int page) const;
};
