#pragma once

#include <QObject>

namespace db {

class Query;

// Links a query to views: tells them when the rows, one record's data, the state or the
// current record change. A grid's model listens to it.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Query *query, QObject *parent = nullptr);
    ~DataSource() override;

    void setDataSet(Query *query);
    Query *dataSet() const { return m_query; }

signals:
    void dataSetChanged();                // opened, closed, refreshed, filtered, sorted, rows added or removed
    void recordChanged(int row);          // the data of one visible row (0-based) changed
    void stateChanged();                  // browse, edit, insert, inactive
    void currentChanged();                // the current record moved
    // While a result streams in (Query::openStream): `count` visible rows were added at
    // the end, from row `first` (0-based) on.
    void rowsAppended(int first, int count);
    void loadChanged();                   // a streamed load ended (Query::isLoading)

private:
    friend class Query;
    Query *m_query = nullptr;
};

} // namespace db
