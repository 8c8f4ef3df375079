/*
 * Holds the three fixed sets of failure ids. The initialisers are positional, so they must follow
 * the member order of MessageFamily; an id may serve several failures within a set.
 */
#include "datastore/MessageFamily.h"

namespace datastore {

const MessageFamily& MessageFamily::general()
{
    static const MessageFamily f{63543, 63544, 63545, 63546, 63547, 63548, 63549, 63551, 63551};
    return f;
}

const MessageFamily& MessageFamily::function()
{
    static const MessageFamily f{63460, 63461, 63463, 63464, 63547, 63464, 63462, 63464, 63463};
    return f;
}

const MessageFamily& MessageFamily::trend()
{
    static const MessageFamily f{63509, 63510, 63512, 63513, 63511, 63513, 63511, 63513, 63607};
    return f;
}

} // namespace datastore
