/*
 * Binds the main form's controls to the session file. The constructor collects nine line edits,
 * twenty-three combo boxes found by object name and the form's output boxes, notes their designed
 * texts, and connects Save to both buttons, page changes and quit. Capture reads those controls
 * and the grid into a SavedSession; Apply checks a saved one against every control before writing
 * any. Restore, run through AfterFormShow, loads the file and sets an unusable one aside, blocking
 * saves when that fails. Reset puts the noted texts back, reruns FormShow and saves.
 */
#include "SessionKeeper.h"

#include "Unit1.h"
#include "platform/Application.h"
#include "platform/Controls.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

using session::SavedSession;
using session::Unusable;

namespace {

// Cells per circle record, the same four that FromJson requires, so Apply's indexing of each saved
// record stays in range.
constexpr int kCells = 4;

QString Explained(Unusable reason)
{
    switch (reason) {
    case Unusable::Damaged: return QStringLiteral("文件已损坏");
    case Unusable::NewerVersion: return QStringLiteral("文件来自更新的版本");
    case Unusable::TooLarge: return QStringLiteral("文件过大");
    case Unusable::Unreadable: return QStringLiteral("文件无法读取");
    }
    return QString();
}

// Exact and case-sensitive: a text differing only in case from an item gives -1.
int ItemOf(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// An editable list box shows any text; the item it names, if any, becomes the
// current one, so the drop-down list opens on it.
void ShowInBox(QComboBox *box, int index, const QString &text)
{
    // Apply only passes -1 for an editable box, since it refuses a non-editable box whose text
    // matches no item; the box then has no current item but shows the text.
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(text);
}

}  // namespace

SessionKeeper::SessionKeeper(TForm1 *form, const QString &folder, bool fresh)
    : QObject(form), form_(form), file_(folder), fresh_(fresh)
{
    edits_ = {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
              form->Edit6, form->Edit7, form->Edit9, form->Edit10};
    // The list's order is the order of designed_.comboTexts and comboIndexes, which Reset pairs by
    // position.
    for (int i = 1; i <= 23; ++i)
        combos_ << form->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(i));
    for (QLineEdit *box : form->OutputBoxes())
        outputs_ << box;

    // Taken before Restore runs, so Reset goes back to the designed texts, not to a restored
    // session.
    for (QLineEdit *edit : std::as_const(edits_))
        designed_.edits << edit->text();
    for (QComboBox *box : std::as_const(combos_)) {
        designed_.comboTexts << box->currentText();
        designed_.comboIndexes << box->currentIndex();
    }
    for (QLineEdit *box : std::as_const(outputs_))
        designed_.outputs << box->text();
    designed_.total = form->Label43->text();

    resetAction_ = new QAction(QStringLiteral("重新开始…"), form);
    resetAction_->setObjectName(QStringLiteral("ResetAction"));
    resetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    resetAction_->setShortcutVisibleInContextMenu(true);
    // The context menu of the page control: a right click on the tabs, or on
    // a page's background, label or frame (they pass the click up to it).
    // Boxes and the grid keep their own menus.
    form->PageControl1->setContextMenuPolicy(Qt::ActionsContextMenu);
    form->PageControl1->addAction(resetAction_);
    connect(resetAction_, &QAction::triggered, this, [this] { Application->Guard([this] { askReset(); }); });

    // After the form's own handlers, which were connected first: what is
    // saved is what the calculation saw and wrote.
    connect(form->Button1, &QPushButton::clicked, this, &SessionKeeper::Save);
    connect(form->Button2, &QPushButton::clicked, this, &SessionKeeper::Save);
    // Leaving a page saves too, so the file follows the player between calculations.
    connect(form->PageControl1, &QTabWidget::currentChanged, this, &SessionKeeper::Save);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionKeeper::Save);
    form->AfterFormShow = [this] { Restore(); };
}

SavedSession SessionKeeper::Capture() const
{
    SavedSession saved;
    for (QLineEdit *edit : edits_)
        saved.inputs.insert(edit->objectName(), edit->text());
    for (QComboBox *box : combos_)
        saved.inputs.insert(box->objectName(), box->currentText());
    // Every record of the grid is written, four cells each, so the saved list's length is the
    // record count.
    const GridModel *store = form_->cxGrid1TableView1->DataController();
    for (int record = 0; record < store->RecordCount(); ++record) {
        QStringList cells;
        for (int item = 0; item < kCells; ++item)
            cells << store->GetValue(record, item);
        saved.circle << cells;
    }
    for (QLineEdit *box : outputs_)
        saved.results.insert(box->objectName(), box->text());
    // The total is kept beside the output boxes, under its own object name.
    saved.results.insert(form_->Label43->objectName(), form_->Label43->text());
    saved.folder = form_->cxGrid1->lastFolder();
    return saved;
}

bool SessionKeeper::Apply(const SavedSession &saved)
{
    // With 9 edits and 23 boxes the map must hold exactly 32 names; with the checks below, an
    // extra unknown name or a missing one refuses the file before any control changes.
    if (saved.inputs.size() != edits_.size() + combos_.size())
        return false;
    for (QLineEdit *edit : std::as_const(edits_))
        if (!saved.inputs.contains(edit->objectName()))
            return false;
    for (QComboBox *box : std::as_const(combos_)) {
        const auto text = saved.inputs.constFind(box->objectName());
        // An editable box takes any text; a fixed list takes only one of its items.
        if (text == saved.inputs.cend() || (!box->isEditable() && ItemOf(box, *text) < 0))
            return false;
    }

    // Writing starts only after every check passed, which is what keeps the form unchanged on
    // false.
    for (QLineEdit *edit : std::as_const(edits_))
        edit->setText(saved.inputs.value(edit->objectName()));
    for (QComboBox *box : std::as_const(combos_)) {
        const QString text = saved.inputs.value(box->objectName());
        ShowInBox(box, ItemOf(box, text), text);
    }
    GridModel *store = form_->cxGrid1TableView1->DataController();
    // The count is set first so that every record written below exists.
    store->SetRecordCount(int(saved.circle.size()));
    for (int record = 0; record < saved.circle.size(); ++record)
        for (int item = 0; item < kCells; ++item)
            store->SetValue(record, item, saved.circle[record][item]);
    // Undoing past a whole new circle would mix two of them.
    form_->cxGrid1->undoStack()->clear();
    // The results as they were shown; a file without them keeps the
    // initial texts, which a calculation fills.
    for (QLineEdit *box : std::as_const(outputs_))
        if (const auto text = saved.results.constFind(box->objectName()); text != saved.results.cend())
            SetOutputText(box, *text);
    if (const auto total = saved.results.constFind(form_->Label43->objectName()); total != saved.results.cend())
        SetCaption(form_->Label43, *total);
    // A file without "folder" sets an empty folder.
    form_->cxGrid1->setLastFolder(saved.folder);
    return true;
}

void SessionKeeper::Restore()
{
    if (fresh_)
        return;
    session::LoadResult loaded = file_.Load();
    if (loaded.status == session::LoadResult::NoFile)
        return;
    // A file that parsed but does not fit the form is reported as damaged.
    if (loaded.status == session::LoadResult::Loaded && Apply(loaded.session))
        return;
    const Unusable reason = loaded.status == session::LoadResult::Loaded ? Unusable::Damaged : loaded.reason;
    // An empty name means the rename did not happen (failed, or no free name among 99), so the
    // unusable file is still in place and blocked_ stops every save from writing over it.
    const QString keptAs = file_.SetAside(reason);
    QString text;
    if (keptAs.isEmpty()) {
        blocked_ = true;
        text = QStringLiteral("上次保存的数据无法使用（%1），也无法改名保留：\n%2\n"
                              "程序从初始状态开始，本次运行不保存数据。")
                   .arg(Explained(reason), QDir::toNativeSeparators(file_.Path()));
    } else {
        text = QStringLiteral("上次保存的数据无法使用（%1），已改名保留为：\n%2\n程序从初始状态开始。")
                   .arg(Explained(reason),
                        QDir::toNativeSeparators(QFileInfo(file_.Path()).dir().filePath(keptAs)));
    }
    // Once the window is up, so the box has it to sit on.
    QTimer::singleShot(0, this, [this, text] { tell(text); });
}

void SessionKeeper::Save()
{
    // form_ is a QPointer, so a save signalled after the form is destroyed finds it null and does
    // nothing.
    if (fresh_ || blocked_ || !form_)
        return;
    QString error;
    // Only the first failure of a run is told; saveFailureTold_ is never cleared, so later
    // failures pass silently even after a success.
    if (file_.Save(Capture(), &error) || saveFailureTold_)
        return;
    saveFailureTold_ = true;
    tell(QStringLiteral("无法保存数据：%1\n%2\n上次保存的数据保持不变，程序继续运行。")
             .arg(error, QDir::toNativeSeparators(file_.Path())));
}

void SessionKeeper::Reset()
{
    for (qsizetype i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(designed_.edits[i]);
    for (qsizetype i = 0; i < combos_.size(); ++i)
        ShowInBox(combos_[i], designed_.comboIndexes[i], designed_.comboTexts[i]);
    for (qsizetype i = 0; i < outputs_.size(); ++i)
        SetOutputText(outputs_[i], designed_.outputs[i]);
    SetCaption(form_->Label43, designed_.total);
    // Run again after the texts are back so the grid is refilled as at start; the undo history is
    // then cleared so undo cannot bring the old circle back, and the save makes the file match.
    form_->FormShow();
    form_->cxGrid1->undoStack()->clear();
    Save();
}

void SessionKeeper::askReset()
{
    QMessageBox box(QMessageBox::Question, Application->Title(),
                    QStringLiteral("清除所有输入和朋友圈，回到初始状态？"), QMessageBox::NoButton, form_);
    box.setObjectName(QStringLiteral("ResetBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("重新开始"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("ResetYes"));
    QPushButton *no = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    no->setObjectName(QStringLiteral("ResetNo"));
    // Enter and Escape both cancel, so only a click on the accept button resets.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    Application->ExecBox(box);
    if (box.clickedButton() == yes)
        Reset();
}

void SessionKeeper::tell(const QString &text)
{
    // With the form hidden or gone the box gets no parent rather than a hidden one.
    QWidget *parent = form_ && form_->isVisible() ? form_.data() : nullptr;
    QMessageBox box(QMessageBox::Warning, Application->Title(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("SessionBox"));
    // Plain text, so a path or error message is shown as written, not read as markup.
    box.setTextFormat(Qt::PlainText);
    Application->ExecBox(box);
}
