#pragma once

#include "platform/CDocument.h"

#include <QString>
#include <memory>

namespace datastore {
class DataSource;
}

namespace converter {

// The converter's document: it holds no data of its own, only the current database that the
// form converts into.
class CConvertDoc : public platform::CDocument
{
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Conversie database naar V2.30";

    // The program's data source unless given another; its version row is left to the
    // conversion (DataSource::leaveVersionRowToCaller).
    explicit CConvertDoc(std::shared_ptr<datastore::DataSource> target = {});
    ~CConvertDoc() override;

    std::shared_ptr<datastore::DataSource> dataSource() const { return m_target; }
    // Opens the current database once, making its tables when it is empty. False with the
    // reason in *error.
    bool OpenTarget(QString* error) const;

private:
    std::shared_ptr<datastore::DataSource> m_target;
};

} // namespace converter
