/*
 * Keeps the source registered with the one query it points to, leaving the old query before
 * joining the new.
 */
#include "DataSource.h"

#include "Query.h"

namespace db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Query *query, QObject *parent) : QObject(parent)
{
    setDataSet(query);
}

DataSource::~DataSource()
{
    setDataSet(nullptr);
}

void DataSource::setDataSet(Query *query)
{
    // Setting the same query again changes nothing and emits no signal.
    if (m_query == query)
        return;
    if (m_query)
        m_query->removeDataSource(this);
    m_query = query;
    if (m_query)
        m_query->addDataSource(this);
    emit dataSetChanged();
}

} // namespace db
