#pragma once

#include <QString>

// Which value of a subsystem a function of its service list (SE:00:nn) reports, recognised by
// a keyword in the function's description joined with its left header text.
class ServiceFunctionKeyword
{
public:
    // In the order they are tried: the first that matches decides.
    enum Keyword
    {
        None,
        ControlCycles,  // "REGELCYCLI"
        Service,        // "SERVICE": the firmware version
        Identification, // "IDENTIFICATIENUMMER", or function 01 from "5.00" and for QM5
        HayesModem,     // "HAYES MODEM"
        QM8BCount,      // "Brixor QM8B"
        StartUps,       // "SYSTEEM STARTUPS"
        FreeMemory,     // "VRIJ GEHEUGEN"
        Language,       // "TAAL"
        Controller,     // "REGELAAR": the model, where the identification did not tell it
    };

    // The description followed by the left header text.
    static QString JoinedText(const QString& description, const QString& leftHeader);
    // firmware and qm5: the installation's; functionNumber: the function's number in the list.
    static Keyword Match(const QString& joinedText, int functionNumber, const QString& firmware,
                         bool qm5);
    // The subsystem name the identification function gives: blanks on the right removed, the
    // first character as it is and the rest in lower case.
    static QString Name(const QString& joinedText);
};
