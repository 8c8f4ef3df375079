#pragma once

#include "editor/TagEntry.h"

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vexdraw {

// The tags of one object (dialog 153 "Object tags"): the default tag first, shown as "Default",
// then the named tags. The shared boxes show the current tag; it is stored when another is
// picked, one is added or deleted, and on OK.
class CTagDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTagDlg(QWidget* parent = nullptr);
    int DoModal();

    std::vector<std::unique_ptr<TagEntry>> m_Tags;
    int m_nCurrent = 0;

    void FillList();
    void ShowTag(int position);
    void StoreTag();
    void OnSelchangeTagList();
    void OnAddTag();
    void OnDeleteTag();

protected:
    void accept() override;

private:
    QLineEdit* m_editValue;
    QLineEdit* m_editName;
    QComboBox* m_cbType;
    QListWidget* m_lbTags;
    // What ShowTag put into the boxes: an empty value is kept unless one of them was edited.
    QString m_shownValue;
    int m_shownType = 0;
    bool m_filling = false;
};

} // namespace vexdraw
