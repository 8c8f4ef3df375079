#pragma once

#include "link/FunctionRecord.h"

#include <QHash>
#include <QString>
#include <functional>

class DrawingControl;

// The live values of a schematic page: one drawing object per step, its function read from
// the controller and, when the value differs from the one it last showed, its text, colours,
// visibility, pointer and rotation rewritten as its tag says. Every write is a live write: the
// page file never holds a value.
class SchemaRefresh
{
public:
    // Reads the record's FUNCTIE with the field mask; false on any failure.
    using Reader = std::function<bool(FunctionRecord& record, quint8 mask)>;

    explicit SchemaRefresh(DrawingControl& control);

    // A page was loaded: the walk starts at its first object, nothing was shown yet.
    void Restart();
    void SetPageParameters(int subsystem, int subgroup);
    int subsystemParameter() const { return m_Subsystem; }
    int subgroupParameter() const { return m_Subgroup; }

    // Refreshes the object at the walk's place and moves on. True when it asked the reader.
    bool Step(const QString& model, const Reader& read);

    int currentObject() const { return m_Current; }
    bool fullPassMade() const { return m_FullPass; }

private:
    void Advance();

    DrawingControl& m_Control;
    int m_Current = 0;
    bool m_FullPass = false;
    int m_Subsystem = -1;
    int m_Subgroup = -1;
    // The raw value each object last showed; none after a load or a failed read.
    QHash<int, QString> m_Shown;
};
