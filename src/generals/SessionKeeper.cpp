/*
 * Ties the main form and its generals to the session file. The constructor sets up the reset
 * action and the background writer (none with `fresh`), and saves after each calculation, after
 * each change to the generals, and at quit. On the form's first show it records the designed state
 * and then restores the saved session. Capture and Apply move a session between the form and a
 * SavedSession, Save hands snapshots to the writer's thread, and problems reach the player in
 * message boxes.
 */
#include "generals/SessionKeeper.h"

#include "form/FormFields.h"
#include "form/FormState.h"
#include "front_core/advice.h"
#include "generals/Generals.h"
#include "Unit1.h"
#include "generals/SessionWriter.h"
#include "platform/Application.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace formfields;
using session::SavedSession;
using session::Unusable;

using session::Explained;

SessionKeeper::SessionKeeper(TForm1 *form, const QString &folder, bool fresh)
    : QObject(form), form_(form), generals_(new Generals(form)), file_(folder), fresh_(fresh)
{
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

    if (!fresh_)
        writer_ = std::make_unique<session::SessionWriter>(file_, [this](const QString &error) {
            if (!error.isEmpty())
                QMetaObject::invokeMethod(this, [this, error] { saveFailed(error); }, Qt::QueuedConnection);
        });
    connect(form, &TForm1::calculated, this, &SessionKeeper::Save);
    connect(generals_, &Generals::changed, this, &SessionKeeper::Save);
    // At quit the last state is on disk before the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        Save();
        // Save only hands the snapshot over, so WaitForSaves blocks until the writer has it on
        // disk before the program goes on to end.
        WaitForSaves();
    });
    connect(form, &TForm1::firstShown, this, [this] {
        // The designed state must be taken before Restore puts the saved session into the form, or
        // designed_ would hold the restored general.
        noteDesigned();
        Restore();
    });
}

SessionKeeper::~SessionKeeper() = default;

void SessionKeeper::noteDesigned()
{
    designed_ = formstate::Capture(*form_);
    // One entry per combo box among the inputs, in kInputs order; Reset walks the inputs the same
    // way to read them back.
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (const auto *box = qobject_cast<const QComboBox *>(form_->InputControl(n)))
            designedItems_ << box->currentIndex();
}

SavedSession SessionKeeper::Capture() const
{
    SavedSession saved{generals_->all(), generals_->current(), form_->cxGrid1->lastFolder(), {}};
    // The advice's cost boxes, where the advice page is there.
    for (const frontcore::CostKind &kind : frontcore::kCostKinds)
        if (const auto *box = form_->findChild<QLineEdit *>(Text(kind.object)); box && !box->text().isEmpty())
            saved.costs.insert(Text(kind.key), box->text());
    return saved;
}

bool SessionKeeper::Apply(const SavedSession &saved)
{
    // Everything is checked before anything is changed, so a false return leaves the form and
    // generals as they were.
    if (saved.generals.isEmpty() || saved.current < 0 || saved.current >= saved.generals.size())
        return false;
    for (const session::SavedGeneral &general : saved.generals)
        if (!formstate::Fits(*form_, general))
            return false;
    generals_->replaceAll(saved.generals, saved.current);
    form_->cxGrid1->setLastFolder(saved.folder);
    for (const frontcore::CostKind &kind : frontcore::kCostKinds)
        if (auto *box = form_->findChild<QLineEdit *>(Text(kind.object)))
            box->setText(saved.costs.value(Text(kind.key)));
    return true;
}

void SessionKeeper::Restore()
{
    if (fresh_)
        return;
    // Without a folder nothing can be saved, so blocked_ stops every Save this run; the box waits
    // for the event loop so the window is up.
    if (!file_.HasFolder()) {
        blocked_ = true;
        QTimer::singleShot(0, this, [this] {
            tell(QStringLiteral("找不到保存数据的文件夹（没有设置 HOME 环境变量）。\n"
                                "程序从初始状态开始，本次运行不保存数据。"));
        });
        return;
    }
    session::LoadResult loaded = file_.Load();
    // No file, as on a first run: the designed state stays and nothing is told.
    if (loaded.status == session::LoadResult::NoFile)
        return;
    const QString changes = session::Normalise(loaded.session);
    if (loaded.status == session::LoadResult::Loaded && Apply(loaded.session)) {
        if (!changes.isEmpty())
            QTimer::singleShot(0, this, [this, changes] { tell(changes); });
        return;
    }
    // A file that loaded but that Apply refused counts as Damaged; otherwise the load's own reason
    // is given.
    const Unusable reason = loaded.status == session::LoadResult::Loaded ? Unusable::Damaged : loaded.reason;
    // SetAside returns the new name, or an empty text when the rename failed; blocked_ then keeps
    // the unusable file from being written over.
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
    // form_ is a QPointer and is null once the form is destroyed; Capture needs the form.
    if (fresh_ || blocked_ || !form_)
        return;
    writer_->Write(Capture());
}

void SessionKeeper::WaitForSaves()
{
    if (writer_)
        writer_->Wait();
}

void SessionKeeper::saveFailed(const QString &error)
{
    // Only the first failed save of a run is told; later failures pass silently.
    if (saveFailureTold_)
        return;
    saveFailureTold_ = true;
    tell(QStringLiteral("无法保存数据：%1\n%2\n上次保存的数据保持不变，程序继续运行。")
             .arg(error, QDir::toNativeSeparators(file_.Path())));
}

void SessionKeeper::Reset()
{
    generals_->replaceAll({designed_}, 0);
    // A list keeps the item it had as designed, even where it shows a text
    // that names another.
    qsizetype list = 0;
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (auto *box = qobject_cast<QComboBox *>(form_->InputControl(n))) {
            const QString text = box->currentText();
            // If fewer entries were recorded than boxes found, the box keeps its current index.
            // Setting the index can replace an editable box's text, so the text it showed just
            // before is put back.
            box->setCurrentIndex(designedItems_.value(list++, box->currentIndex()));
            if (box->isEditable())
                box->setEditText(text);
        }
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
    // "取消" is both the default and the escape button, so Enter or Esc never resets.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    Application->ExecBox(box);
    // clickedButton is null when the box is closed in another way, so only the "重新开始" button
    // resets.
    if (box.clickedButton() == yes)
        Reset();
}

void SessionKeeper::tell(const QString &text)
{
    // With the form gone, data() is null and the box has no parent.
    QMessageBox box(QMessageBox::Warning, Application->Title(), text, QMessageBox::Ok, form_.data());
    box.setObjectName(QStringLiteral("SessionBox"));
    box.setTextFormat(Qt::PlainText);
    Application->ExecBox(box);
}
