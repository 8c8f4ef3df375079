#pragma once

#include <QString>

class Logfile;

// A refused row of an overview (VrijeFunNaam, VrijeFuncties): the message of the id with
// "overzicht" for its "%s", logged and shown in a box. Both panes of the "Overzichten" window
// report their failures so.
class OverviewFailure
{
public:
    // log may be null: the message is then only shown. Gives the text.
    static QString Report(Logfile* log, int messageId);
};
