#pragma once

#include "drawing/DrawingPage.h"

#include <QByteArray>
#include <QString>

// Pages for the drawing tests, built through the model.
namespace PageFixture {

// A tag as the schematics write it, CR LF line ends included.
QString sampleTag(const QString& name);

// One object of every kind, a group holding a group, every property off its default, a named
// field of each type and keys of a newer editor at every level.
DrawingPage fullPage();

// A page file of n plain objects with ids from first.
QByteArray pageBytes(int first, int count);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Makes writes larger than limit bytes fail for as long as it lives (root ignores file modes,
// not this).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long limit);
    ~FileSizeLimit();

private:
    long m_soft;
    long m_hard;
};

} // namespace PageFixture
