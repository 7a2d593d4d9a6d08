#include "generals/GeneralsPage.h"

#include "form/FormFields.h"
#include "front_core/generals.h"
#include "form/FormState.h"
#include "generals/Generals.h"
#include "generals/SessionFile.h"
#include "generals/SessionKeeper.h"
#include "Unit1.h"
#include "platform/Application.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace formfields;

namespace {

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

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(files);
    layout->addWidget(table_);

    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        keeper_->generals()->switchTo(column);
    });
    // Brought up to date while shown, else when next shown: a click on the
    // other pages pays nothing for the table.
    connect(keeper->generals(), &Generals::changed, this, &GeneralsPage::refreshIfShown);
    connect(form, &TForm1::calculated, this, &GeneralsPage::refreshIfShown);
    form->PageControl1->addTab(this, u"武将对比"_s);
    refresh();
}

QPushButton *GeneralsPage::button(const char *objectName) const
{
    return findChild<QPushButton *>(QLatin1StringView(objectName));
}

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
    button("RemoveGeneral")->setEnabled(generals > 1);
}

qsizetype GeneralsPage::selected() const
{
    const int column = table_->currentColumn();
    return column >= 0 && column < keeper_->generals()->count() ? column : keeper_->generals()->current();
}

void GeneralsPage::addEmpty()
{
    keeper_->generals()->add(keeper_->Designed());
}

void GeneralsPage::addCopy()
{
    Generals *generals = keeper_->generals();
    generals->add(generals->at(generals->current()));
}

void GeneralsPage::switchToSelected()
{
    keeper_->generals()->switchTo(selected());
}

void GeneralsPage::renameSelected()
{
    const qsizetype index = selected();
    const QString name = formstate::Name(keeper_->generals()->at(index));
    QInputDialog dialog(this);
    dialog.setObjectName(u"RenameDialog"_s);
    dialog.setWindowTitle(u"改名"_s);
    dialog.setLabelText(CaptionOf(*form_, kInputs[kNaming[0]].caption) + u"："_s);
    dialog.setTextValue(name);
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
    if (askRemove(u"删除武将“%1”？它的输入和朋友圈将一并删除。"_s.arg(name)))
        generals->remove(index);
}

bool GeneralsPage::askRemove(const QString &question)
{
    QMessageBox box(QMessageBox::Question, u"删除武将"_s, question, QMessageBox::NoButton, this);
    box.setObjectName(u"RemoveGeneralBox"_s);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(u"删除"_s, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(u"取消"_s, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    Application->ExecBox(box);
    return box.clickedButton() == yes;
}

void GeneralsPage::copyTable()
{
    QApplication::clipboard()->setText(csvtext::writeText(rows(), '\t', u"\n"));
}

void GeneralsPage::exportTable()
{
    QFileDialog dialog(this, u"导出武将对比"_s, form_->cxGrid1->dialogFolder(), u"CSV 文件 (*.csv)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"csv"_s);
    dialog.selectFile(u"武将对比.csv"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    form_->cxGrid1->setLastFolder(QFileInfo(path).absolutePath());
    exportFile(path);
}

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
    QFileDialog dialog(this, u"导出存档"_s, form_->cxGrid1->dialogFolder(), u"存档文件 (*.json)"_s);
    dialog.setObjectName(u"ExportSessionDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"json"_s);
    dialog.selectFile(u"战斗力存档.json"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    form_->cxGrid1->setLastFolder(QFileInfo(path).absolutePath());
    exportSessionFile(path);
}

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
            keeper_->generals()->append(generals);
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
