/*
 * Builds the "武将对比" tab. It holds a read-only table with one column per general and one row per
 * compared quantity, and buttons to add, copy, switch, rename and remove generals, copy or export
 * the table, export and import session files, and make or open share links. All of them act
 * through the SessionKeeper's Generals. The table is refreshed by its changed signal and the
 * form's calculated signal only while the tab is visible; showEvent brings it up to date
 * otherwise. The page also gives the friend grid a paste filter that turns a pasted share link
 * into a bond row through a friend card.
 */
#include "generals/GeneralsPage.h"

#include "form/FormFields.h"
#include "front_core/form.h"
#include "front_core/generals.h"
#include "front_core/share_link.h"
#include "rules/friend_circle.h"
#include "form/FormState.h"
#include "generals/Generals.h"
#include "generals/SessionFile.h"
#include "generals/SessionKeeper.h"
#include "generals/ShareLinks.h"
#include "Unit1.h"
#include "platform/Application.h"
#include "platform/LocaleFormat.h"
#include "grid/CsvText.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace formfields;

namespace {

// Looks the caption label up by object name among the form's children. A missing label gives an
// empty text, so the rename prompt then reads just "：".
QString CaptionOf(const TForm1 &form, std::u16string_view label)
{
    const auto *caption = form.findChild<QLabel *>(Text(label));
    return caption ? caption->text() : QString();
}

}  // namespace

GeneralsPage::GeneralsPage(TForm1 *form, SessionKeeper *keeper)
    : QWidget(form->PageControl1), form_(form), keeper_(keeper), table_(new QTableWidget(this))
{
    setObjectName(u"GeneralsPage"_s);
    table_->setObjectName(u"GeneralsTable"_s);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setDefaultSectionSize(96);
    // Compact rows, as in the friend grid.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    // Two rows, so that the window keeps its designed width: the generals'
    // commands and the table's, then the session's files under the latter.
    auto *buttons = new QHBoxLayout;
    auto *files = new QHBoxLayout;
    // Makes a named button in `row` whose click runs the member action inside Application->Guard.
    // The object name lets button() find it again.
    const auto addButton = [this](QHBoxLayout *row, const char *name, const QString &text,
                                  void (GeneralsPage::*action)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1StringView(name));
        connect(button, &QPushButton::clicked, this, [this, action] { Application->Guard([this, action] { (this->*action)(); }); });
        row->addWidget(button);
    };
    addButton(buttons, "AddGeneral", u"新建武将"_s, &GeneralsPage::addEmpty);
    addButton(buttons, "CopyGeneral", u"复制当前武将"_s, &GeneralsPage::addCopy);
    addButton(buttons, "SwitchGeneral", u"切换到此武将"_s, &GeneralsPage::switchToSelected);
    addButton(buttons, "RenameGeneral", u"改名…"_s, &GeneralsPage::renameSelected);
    addButton(buttons, "RemoveGeneral", u"删除…"_s, &GeneralsPage::removeSelected);
    buttons->addStretch();
    addButton(buttons, "CopyGeneralsTable", u"复制表格"_s, &GeneralsPage::copyTable);
    addButton(buttons, "ExportGeneralsTable", u"导出 CSV…"_s, &GeneralsPage::exportTable);
    files->addStretch();
    addButton(files, "ExportSession", u"导出存档…"_s, &GeneralsPage::exportSession);
    addButton(files, "ImportSession", u"导入存档…"_s, &GeneralsPage::importSession);
    addButton(files, "ShareGeneral", u"分享链接"_s, &GeneralsPage::shareSelected);
    addButton(files, "OpenShareLink", u"打开分享链接…"_s, &GeneralsPage::openShareLink);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(files);
    layout->addWidget(table_);

    // A double-click on any cell switches to that cell's general; the row does not matter.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        keeper_->generals()->switchTo(column);
    });
    // Brought up to date while shown, else when next shown: a click on the
    // other pages pays nothing for the table.
    connect(keeper->generals(), &Generals::changed, this, &GeneralsPage::refreshIfShown);
    connect(form, &TForm1::calculated, this, &GeneralsPage::refreshIfShown);
    form->PageControl1->addTab(this, u"武将对比"_s);
    // Installs friendCard as the friend grid's paste filter, so a pasted share link is answered
    // with a bond row.
    form->cxGrid1->setPasteFilter([this](const QString &text) { return friendCard(text); });
    // The first refresh sets shownCount_ and shownCurrent_, so later refreshes have a previous
    // state to compare with.
    refresh();
}

QPushButton *GeneralsPage::button(const char *objectName) const
{
    return findChild<QPushButton *>(QLatin1StringView(objectName));
}

// allInCore gives the current general as the form shows it now, so unsaved edits and a fresh
// calculation appear. Each row from CompareGenerals is its caption followed by one text per
// general.
QList<QStringList> GeneralsPage::rows() const
{
    QList<QStringList> out;
    for (const auto &row : frontcore::CompareGenerals(keeper_->generals()->allInCore())) {
        QStringList &texts = out.emplace_back();
        for (const std::u16string &text : row)
            texts << session::ToQString(text);
    }
    return out;
}

void GeneralsPage::refreshIfShown()
{
    if (isVisible())
        refresh();
}

void GeneralsPage::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

// Rebuilds every item from rows(). Row captions are each row's first text, so general g's cell is
// texts[r][g + 1]. The selection survives only when neither the count nor the current general
// changed. Ex: three generals, current 1, column 2 selected; a calculation keeps 2, but adding a
// fourth selects the new current one.
void GeneralsPage::refresh()
{
    const QList<QStringList> texts = rows();
    const qsizetype generals = keeper_->generals()->count();
    const qsizetype current = keeper_->generals()->current();
    const int selected = table_->currentColumn();
    table_->setRowCount(int(texts.size()));
    table_->setColumnCount(int(generals));
    QStringList captions;
    for (const QStringList &row : texts)
        captions << row.constFirst();
    table_->setVerticalHeaderLabels(captions);
    for (qsizetype g = 0; g < generals; ++g) {
        QString header = u"武将 %1"_s.arg(g + 1);
        if (g == current)
            header += u"（当前）"_s;
        table_->setHorizontalHeaderItem(int(g), new QTableWidgetItem(header));
        for (qsizetype r = 0; r < texts.size(); ++r)
            table_->setItem(int(r), int(g), new QTableWidgetItem(texts[r][g + 1]));
    }
    // The player's choice stays while the generals do; after an add, a
    // switch or a removal the current one is selected.
    const bool same = generals == shownCount_ && current == shownCurrent_;
    table_->setCurrentCell(0, same && selected >= 0 && selected < generals ? selected : int(current));
    shownCount_ = generals;
    shownCurrent_ = current;
    // Remove is disabled with a single general, since Generals::remove ignores the request then.
    button("RemoveGeneral")->setEnabled(generals > 1);
}

// When no column is selected, or the column is past the generals, the current general is used.
qsizetype GeneralsPage::selected() const
{
    const int column = table_->currentColumn();
    return column >= 0 && column < keeper_->generals()->count() ? column : keeper_->generals()->current();
}

void GeneralsPage::addEmpty()
{
    // The general added is keeper_->Designed(). A refusal past the core limits is shown, and
    // nothing is added.
    if (const QString why = keeper_->generals()->add(keeper_->Designed()); !why.isEmpty())
        warn(u"新建武将"_s, why, u"GeneralsLimitBox"_s);
}

void GeneralsPage::addCopy()
{
    Generals *generals = keeper_->generals();
    // at(current) captures the form, so the copy carries edits not yet kept in the list.
    if (const QString why = generals->add(generals->at(generals->current())); !why.isEmpty())
        warn(u"复制当前武将"_s, why, u"GeneralsLimitBox"_s);
}

void GeneralsPage::switchToSelected()
{
    keeper_->generals()->switchTo(selected());
}

void GeneralsPage::renameSelected()
{
    // The index is taken before the dialog runs and used after it closes.
    const qsizetype index = selected();
    const QString name = formstate::Name(keeper_->generals()->at(index));
    QInputDialog dialog(this);
    dialog.setObjectName(u"RenameDialog"_s);
    dialog.setWindowTitle(u"改名"_s);
    // The label reuses the caption the form shows for the first naming input.
    dialog.setLabelText(CaptionOf(*form_, kInputs[kNaming[0]].caption) + u"："_s);
    dialog.setTextValue(name);
    // A name is the name input's text, and takes what that box takes.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(int(frontcore::kMaxInputChars));
    dialog.setOkButtonText(u"确定"_s);
    dialog.setCancelButtonText(u"取消"_s);
    if (Application->ExecBox(dialog) == QDialog::Accepted)
        keeper_->generals()->rename(index, dialog.textValue());
}

void GeneralsPage::removeSelected()
{
    Generals *generals = keeper_->generals();
    if (generals->count() < 2)
        return;
    const qsizetype index = selected();
    const QString name = formstate::Name(generals->at(index));
    // Cancel is the default button here, so pressing Enter does not delete.
    if (ask(u"删除武将"_s, u"删除武将“%1”？它的输入和朋友圈将一并删除。"_s.arg(name), u"RemoveGeneralBox"_s, u"删除"_s, false))
        generals->remove(index);
}

// Plain text keeps a general's name from being read as markup. The result is true only when the
// yesText button was clicked; Escape counts as no.
bool GeneralsPage::ask(const QString &title, const QString &question, const QString &objectName, const QString &yesText,
                       bool yesByDefault)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, this);
    box.setObjectName(objectName);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(yesText, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(u"取消"_s, QMessageBox::RejectRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.setEscapeButton(no);
    Application->ExecBox(box);
    return box.clickedButton() == yes;
}

void GeneralsPage::copyTable()
{
    // Copies the table with tab-separated cells and "\n" line ends.
    QApplication::clipboard()->setText(csvtext::writeText(rows(), '\t', u"\n"));
}

void GeneralsPage::exportTable()
{
    const QString path = askSavePath(this, u"导出武将对比"_s, u"CSV 文件 (*.csv)"_s, u"武将对比.csv"_s);
    if (!path.isEmpty())
        exportFile(path);
}

// Opens in the friend grid's dialog folder and stores the chosen file's folder back there, so
// these dialogs and the grid's share one last folder. The default suffix comes from the suggested
// name, e.g. "武将对比.csv" -> "csv".
QString GeneralsPage::askSavePath(QWidget *parent, const QString &title, const QString &filter, const QString &name,
                                  const QString &objectName)
{
    QFileDialog dialog(parent, title, form_->cxGrid1->dialogFolder(), filter);
    if (!objectName.isEmpty())
        dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    dialog.selectFile(name);
    // A cancel, or no selected file, gives an empty path, which callers take as nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    form_->cxGrid1->setLastFolder(QFileInfo(path).absolutePath());
    return path;
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
// file as it was; the write must return the full byte count.
bool GeneralsPage::exportFile(const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = csvtext::writeFile(rows());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        warn(u"导出"_s, u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()), {});
        return false;
    }
    return true;
}

void GeneralsPage::warn(const QString &title, const QString &text, const QString &objectName)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.setObjectName(objectName);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    Application->ExecBox(box);
}

void GeneralsPage::exportSession()
{
    const QString path = askSavePath(this, u"导出存档"_s, u"存档文件 (*.json)"_s, u"战斗力存档.json"_s,
                                     u"ExportSessionDialog"_s);
    if (!path.isEmpty())
        exportSessionFile(path);
}

// Writes keeper_->Capture(); on failure the warning shows the error text session::Write filled in.
bool GeneralsPage::exportSessionFile(const QString &path)
{
    QString error;
    if (session::Write(path, keeper_->Capture(), &error))
        return true;
    warn(u"导出存档"_s, u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), error), u"ExportSessionBox"_s);
    return false;
}

void GeneralsPage::importSession()
{
    QFileDialog dialog(this, u"导入存档"_s, form_->cxGrid1->dialogFolder(), u"存档文件 (*.json);;所有文件 (*)"_s);
    dialog.setObjectName(u"ImportSessionDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    form_->cxGrid1->setLastFolder(QFileInfo(path).absolutePath());
    importSessionFile(path);
}

// A missing file is reported as unreadable. A loaded session is normalised first, then every
// general must fit the form; if any does not, the import is refused as Damaged and nothing is
// appended. A refusal from the limits is shown after "导入后". The normalisation changes are shown
// only after a successful append. Returns true only when generals were appended.
bool GeneralsPage::importSessionFile(const QString &path)
{
    session::LoadResult read = session::Read(path);
    session::Unusable reason = read.status == session::LoadResult::NoFile ? session::Unusable::Unreadable : read.reason;
    if (read.status == session::LoadResult::Loaded) {
        const QString changes = session::Normalise(read.session);
        const auto &generals = read.session.generals;
        const bool fits = std::all_of(generals.cbegin(), generals.cend(), [this](const session::SavedGeneral &general) {
            return formstate::Fits(*form_, general);
        });
        if (fits) {
            if (const QString why = keeper_->generals()->append(generals); !why.isEmpty()) {
                warn(u"导入存档"_s, u"无法导入存档“%1”：导入后"_s.arg(QDir::toNativeSeparators(path)) + why,
                     u"ImportSessionBox"_s);
                return false;
            }
            if (!changes.isEmpty())
                warn(u"导入存档"_s, changes, u"ImportSessionBox"_s);
            return true;
        }
        reason = session::Unusable::Damaged;
    }
    warn(u"导入存档"_s, u"无法导入存档“%1”：%2。"_s.arg(QDir::toNativeSeparators(path), session::Explained(reason)),
         u"ImportSessionBox"_s);
    return false;
}

// Shows the selected general's link in a read-only box and as a QR image at four pixels a module,
// with buttons to copy the link, save the code as PNG, and close.
void GeneralsPage::shareSelected()
{
    const QString link = sharelink::LinkOf(keeper_->generals()->at(selected()));
    QDialog dialog(this);
    dialog.setObjectName(u"ShareDialog"_s);
    dialog.setWindowTitle(u"分享链接"_s);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"把链接发给朋友，或用手机扫描二维码："_s, &dialog));
    auto *edit = new QLineEdit(link, &dialog);
    edit->setObjectName(u"ShareLinkEdit"_s);
    edit->setReadOnly(true);
    // Putting the cursor at 0 shows the start of the link, its address, in a narrow box.
    edit->setCursorPosition(0);
    layout->addWidget(edit);
    auto *code = new QLabel(&dialog);
    code->setObjectName(u"ShareQrLabel"_s);
    code->setAccessibleName(u"二维码"_s);
    code->setAlignment(Qt::AlignCenter);
    code->setPixmap(QPixmap::fromImage(sharelink::QrImage(link, 4)));
    layout->addWidget(code);
    auto *row = new QHBoxLayout;
    const auto addButton = [&](const char *name, const QString &text, auto action) {
        auto *button = new QPushButton(text, &dialog);
        button->setObjectName(QLatin1StringView(name));
        connect(button, &QPushButton::clicked, &dialog, action);
        row->addWidget(button);
    };
    addButton("CopyShareLink", u"复制链接"_s, [link] { QApplication::clipboard()->setText(link); });
    addButton("SaveShareQr", u"保存二维码…"_s, [this, link, &dialog] {
        const QString path = askSavePath(&dialog, u"保存二维码"_s, u"PNG 图片 (*.png)"_s, u"二维码.png"_s);
        if (!path.isEmpty())
            saveQrFile(path, link);
    });
    row->addStretch();
    addButton("CloseShareDialog", u"关闭"_s, &QDialog::accept);
    layout->addLayout(row);
    Application->ExecBox(dialog);
}

bool GeneralsPage::saveQrFile(const QString &path, const QString &link)
{
    // Eight pixels a module: a printed or photographed code stays sharp.
    QSaveFile file(path);
    // The file is committed only when the PNG was written; otherwise the warning gives the file's
    // error text.
    if (file.open(QIODevice::WriteOnly) && sharelink::QrImage(link, 8).save(&file, "PNG") && file.commit())
        return true;
    warn(u"保存二维码"_s, u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()), {});
    return false;
}

void GeneralsPage::openShareLink()
{
    QInputDialog dialog(this);
    dialog.setObjectName(u"OpenShareLinkDialog"_s);
    dialog.setWindowTitle(u"打开分享链接"_s);
    dialog.setLabelText(u"粘贴分享链接："_s);
    // Prefills the clipboard's text, trimmed, so a link just copied opens with one click.
    dialog.setTextValue(QApplication::clipboard()->text().trimmed());
    dialog.setOkButtonText(u"打开"_s);
    dialog.setCancelButtonText(u"取消"_s);
    if (Application->ExecBox(dialog) == QDialog::Accepted)
        openShareLinkText(dialog.textValue());
}

// The checks run in order: the link must decode, the general must fit the form (else the Damaged
// refusal text is shown), and one more general with its records must be within the limits. Only
// then is the player asked, with Add as the default. Returns true only when the general was added.
bool GeneralsPage::openShareLinkText(const QString &text)
{
    sharelink::Opened opened = sharelink::Open(text);
    if (opened.general && !formstate::Fits(*form_, *opened.general))
        opened = {std::nullopt, session::ToQString(frontcore::ShareRefusal(frontcore::ShareStatus::Damaged))};
    if (opened.general)
        if (const QString why = keeper_->generals()->growthRefusal(1, opened.general->circle.size()); !why.isEmpty())
            opened = {std::nullopt, why};
    if (!opened.general) {
        warn(u"打开分享链接"_s, opened.refusal, u"OpenShareLinkBox"_s);
        return false;
    }
    const QString question = u"添加武将“%1”？它会加在现有武将之后，不会覆盖任何武将。"_s.arg(formstate::Name(*opened.general));
    if (!ask(u"打开分享链接"_s, question, u"AddSharedGeneralBox"_s, u"添加"_s, true))
        return false;
    return keeper_->generals()->add(*opened.general).isEmpty();
}

// A text with no "#g=" gives none. Otherwise the result is a text: empty after a refusal or a
// cancel, else one tab-separated row of the name, the rounded power and the chosen level. Ex: a
// link to 关羽 whose total shows "168.7", with level 结拜 chosen -> the cells 关羽, 169, 结拜.
std::optional<QString> GeneralsPage::friendCard(const QString &text)
{
    if (!frontcore::HoldsShareLink(text.toStdU16String()))
        return std::nullopt;
    const sharelink::Opened opened = sharelink::Open(text);
    const frontcore::FriendCard card =
        opened.general ? frontcore::FriendCardOf(session::ToCore(*opened.general), FormatSettings)
                       : frontcore::FriendCard{{}, {}, opened.refusal.toStdU16String()};
    if (!card.refusal.empty()) {
        warn(u"粘贴"_s, session::ToQString(card.refusal), u"FriendCardBox"_s);
        return QString();
    }
    QInputDialog dialog(this);
    dialog.setObjectName(u"FriendCardDialog"_s);
    dialog.setWindowTitle(u"朋友的分享链接"_s);
    dialog.setLabelText(u"%1：个人战斗力 %2\n羁绊等级："_s.arg(session::ToQString(card.name), session::ToQString(card.power)));
    QStringList levels;
    // The choices are exactly rules::BondLevelTexts, so only a level the level editor offers can
    // be picked.
    for (const std::u16string_view level : rules::BondLevelTexts())
        levels << session::ToQString(level);
    dialog.setComboBoxItems(levels);
    dialog.setOkButtonText(u"添加羁绊"_s);
    dialog.setCancelButtonText(u"取消"_s);
    if (Application->ExecBox(dialog) != QDialog::Accepted)
        return QString();
    return csvtext::writeText({{session::ToQString(card.name), session::ToQString(card.power), dialog.textValue()}}, '\t',
                              u"\n"_s);
}
