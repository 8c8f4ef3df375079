/*
 * Peels known words off the front of a growing text: Feed puts the bytes held from the last call
 * before the new ones, and the rest is held, or condemns the whole text.
 */
#include "scheduler/WordFramer.h"

namespace scheduler {

WordFramer::WordFramer(QList<QByteArray> words) : m_words(std::move(words)) {}

bool WordFramer::IsBeginning(const QByteArray& text) const
{
    for (const QByteArray& word : m_words) {
        if (text.size() < word.size() && word.startsWith(text))
            return true;
    }
    return false;
}

QList<QByteArray> WordFramer::Feed(const QByteArray& bytes)
{
    const QByteArray text = m_pending + bytes;
    m_pending.clear();
    QList<QByteArray> found;
    qsizetype at = 0;
    while (at < text.size()) {
        const QByteArrayView rest = QByteArrayView(text).sliced(at);
        const QByteArray* match = nullptr;
        // The first match in list order wins.
        for (const QByteArray& word : m_words) {
            if (rest.startsWith(word)) {
                match = &word;
                break;
            }
        }
        if (!match)
            break;
        found << *match;
        at += match->size();
    }
    const QByteArray tail = text.mid(at);
    if (tail.isEmpty())
        return found;
    if (IsBeginning(tail)) {
        m_pending = tail;
        return found;
    }
    // Words already found go too: with "OK" known, "OK?" yields nothing.
    return {};
}

} // namespace scheduler
