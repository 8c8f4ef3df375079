#pragma once

#include <QByteArray>
#include <QList>

namespace scheduler {

// Cuts the text of one connection into the bare words of the coordination links, which arrive
// without separators: a text made of whole words gives them one by one ("OKReady" is "OK" and
// "Ready"); a text that ends in the proper beginning of a word keeps that beginning for the rest
// ("Rea", then "dy"); any other text is dropped whole, so "ovelt" or "Ovelt" with a line end is
// no word at all.
class WordFramer
{
public:
    explicit WordFramer(QList<QByteArray> words);

    // The whole words of what is held plus bytes, in order; what may still become a word stays.
    QList<QByteArray> Feed(const QByteArray& bytes);
    // True while a beginning of a word waits for its rest.
    bool Waiting() const { return !m_pending.isEmpty(); }
    void Drop() { m_pending.clear(); }

private:
    bool IsBeginning(const QByteArray& text) const;

    QList<QByteArray> m_words;
    QByteArray m_pending;
};

} // namespace scheduler
