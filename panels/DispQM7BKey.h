#pragma once

#include <QAbstractButton>
#include <QString>

// A key of the panel: a button that shows the released picture of its caption
// (":/panels/<caption>U.svg") and, while held down, the pressed one ("D").
class DispQM7BKey : public QAbstractButton
{
    Q_OBJECT

public:
    DispQM7BKey(int controlId, const QString& caption, QWidget* parent);

    int controlId() const { return m_controlId; }
    // False when the caption names no pictures.
    bool hasPictures() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_controlId;
    QString m_caption;
};
