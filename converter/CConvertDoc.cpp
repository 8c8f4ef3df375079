/*
 * Fixes the target database at construction and claims its version row for the caller before
 * OpenTarget can prepare it.
 */
#include "converter/CConvertDoc.h"

#include "datastore/DataSource.h"

namespace converter {

CConvertDoc::CConvertDoc(std::shared_ptr<datastore::DataSource> target)
    : m_target(target ? std::move(target) : datastore::DataSource::current())
{
    m_target->leaveVersionRowToCaller();
}

CConvertDoc::~CConvertDoc() = default;

bool CConvertDoc::OpenTarget(QString* error) const
{
    return m_target->prepare(error);
}

} // namespace converter
