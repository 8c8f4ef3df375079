#pragma once

namespace datastore {

class Connection;

// A transaction that writes, rolled back unless it was committed. On SQLite it takes the write
// lock as it begins: a transaction that has read first and then writes is refused at once when
// another program is writing, while one that asks for the lock first waits out the busy
// time-out like a single statement does.
class WriteTransaction
{
public:
    explicit WriteTransaction(Connection& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // False, with the connection's errorText() set, when the transaction did not begin.
    bool started() const { return m_open; }
    // False, with the connection's errorText() set, when the data source refused the commit.
    bool commit();

private:
    Connection& m_db;
    bool m_open = false;
};

} // namespace datastore
