#pragma once

#include "Query.h"

namespace db {

// A query's controls disabled for a scope (its views see one change instead of many, or
// none while a long pass reads it) and enabled again however the scope ends.
class DisabledControls {
public:
    explicit DisabledControls(Query *query) : m_query(query)
    {
        if (m_query)
            m_query->disableControls();
    }
    ~DisabledControls()
    {
        if (m_query)
            m_query->enableControls();
    }
    DisabledControls(const DisabledControls &) = delete;
    DisabledControls &operator=(const DisabledControls &) = delete;

private:
    Query *m_query;
};

} // namespace db
