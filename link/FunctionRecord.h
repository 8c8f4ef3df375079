#pragma once

#include <QString>

// The request/reply record of one controller function. The caller owns it; the link empties a
// field before it fills it and leaves the fields it does not touch as they were, so one record
// serves many requests.
class FunctionRecord
{
public:
    // Member n of the record, 0 FUNCTIE to 8 TEKST, in the order the field mask counts them.
    static constexpr int FieldCount = 9;

    QString FUNCTIE; // function address; for a few commands one character of command data
    QString OMSCH;   // description
    QString INV_3;   // value of display line 3
    QString INV_4;   // value of display line 4
    QString ING_3;   // input function of line 3
    QString ING_4;   // input function of line 4
    QString KOP_L;   // left header text
    QString KOP_R;   // right header text
    QString TEKST;   // console argument in, raw reply text out

    QString& field(int index);
    const QString& field(int index) const;
    // The label the request trace prints before a field, such as "INV_3".
    static QString fieldName(int index);
};
