#pragma once

#include <QString>

// The protocol of one request: chosen by model and firmware, or forced by the caller.
class ControllerProtocol
{
public:
    enum : int
    {
        Choose = 0,  // by the installation's model and firmware version
        Binary = 1,  // framed binary protocol
        Console = 2, // console text protocol
    };
    static constexpr unsigned UnknownProtocol = 63020;

    // The protocol a request goes by: Binary or Console for a known argument; false with
    // UnknownProtocol for any other value. With Choose the QM5 family and the large family
    // from firmware "2.00" speak binary frames, every other model the console.
    static bool resolve(int protocol, const QString& version, const QString& model, int* chosen,
                        unsigned* messageId);
};
