/*
 * Builds the advice page, an extra tab of the main form, and fills it from the form's current
 * inputs and friend grid. FormGeneral copies the shown input texts and every grid record into a
 * core General. refresh hands that General, with the cost boxes' texts, to the core for the step
 * list and the budget plan; seekGoal hands it over for the goal. The page refreshes only while it
 * is visible: after each of the form's calculations, on showing, and when a cost, the budget or
 * the order changes. Cost edits also ask the session keeper to save, and the page's own triggers
 * run refresh and seekGoal inside Application->Guard.
 */
#include "advice/AdvicePage.h"

#include "Unit1.h"
#include "form/FormFields.h"
#include "front_core/advice.h"
#include "front_core/form.h"
#include "generals/SessionKeeper.h"
#include "platform/Application.h"
#include "platform/LocaleFormat.h"
#include "rules/friend_circle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using formfields::Text;

namespace {

// The general as the form and the grid hold it now.
frontcore::General FormGeneral(const TForm1 &form)
{
    // Inputs are taken in kInputs order through ShownText, as cal reads them, so the core sees the
    // same texts a calculation would.
    frontcore::General general;
    for (std::size_t n = 0; n < formfields::kInputs.size(); ++n)
        general.inputs.push_back(formfields::ShownText(form.InputControl(n)).toStdU16String());
    const GridModel *records = form.cxGrid1TableView1->DataController();
    for (int i = 0; i < records->RecordCount(); ++i) {
        // One record per grid row, in grid order; each of the first BondCellCount cells is copied
        // as text, including the value column.
        frontcore::CircleRecord &record = general.circle.emplace_back();
        for (int cell = 0; cell < frontcore::BondCellCount; ++cell)
            record[std::size_t(cell)] = records->GetValue(i, cell).toStdU16String();
    }
    return general;
}

}  // namespace

// Every child is created with this page as parent, so Qt deletes them with the page; the page
// itself starts out parented to PageControl1 and is handed to it by addTab at the end.
AdvicePage::AdvicePage(TForm1 *form, SessionKeeper *keeper)
    : QWidget(form->PageControl1), form_(form), keeper_(keeper), summary_(new QLabel(this)),
      note_(new QLabel(this)), table_(new QTableWidget(this)), byCost_(new QCheckBox(Text(frontcore::kByCostCaption), this)),
      budget_(new QLineEdit(this)), plan_(new QLabel(this)), goal_(new QLineEdit(this)),
      goalLevel_(new QComboBox(this)), goalButton_(new QPushButton(Text(frontcore::kGoalButtonCaption), this)),
      goalResult_(new QLabel(this))
{
    setObjectName(u"AdvicePage"_s);
    summary_->setObjectName(u"AdviceSummary"_s);
    note_->setObjectName(u"AdviceNote"_s);
    note_->setWordWrap(true);
    table_->setObjectName(u"PlanTable"_s);
    // The table only displays the core's steps: whole rows can be selected, but no cell is ever
    // edited.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->setColumnCount(int(frontcore::kStepColumns.size()));
    QStringList headers;
    for (const std::u16string_view caption : frontcore::kStepColumns)
        headers << Text(caption);
    table_->setHorizontalHeaderLabels(headers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first column stretches to take the spare width; every other column sizes to its
    // contents.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    byCost_->setObjectName(u"ByCostBox"_s);
    budget_->setObjectName(u"BudgetEdit"_s);
    plan_->setObjectName(u"BudgetResult"_s);
    plan_->setWordWrap(true);
    plan_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    goal_->setObjectName(u"GoalEdit"_s);
    goalLevel_->setObjectName(u"GoalLevel"_s);
    for (const std::u16string_view level : rules::BondLevelTexts())
        goalLevel_->addItem(Text(level));
    // The goal's level starts at the item 亲密 when BondLevelTexts lists it; otherwise the combo box
    // keeps its first item.
    goalLevel_->setCurrentText(u"亲密"_s);
    goalButton_->setObjectName(u"GoalButton"_s);
    goalResult_->setObjectName(u"GoalResult"_s);
    goalResult_->setWordWrap(true);
    goalResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Beside the table: the costs, the budget and its plan, the goal.
    auto *costs = new QGroupBox(Text(frontcore::kCostsCaption), this);
    costs->setObjectName(u"CostsBox"_s);
    // Two kinds a row, to leave the goal its room in the designed window.
    auto *costRows = new QGridLayout(costs);
    // Two cost kinds per row: kind k goes to row k/2, with its caption in column (k%2)*2 and its
    // box in the next column; k=3, for example, lands in row 1, columns 2 and 3. Each box takes
    // its kind's object name, which is how refresh finds it later.
    for (std::size_t k = 0; k < frontcore::kCostKinds.size(); ++k) {
        const frontcore::CostKind &kind = frontcore::kCostKinds[k];
        auto *box = new QLineEdit(costs);
        box->setObjectName(Text(kind.object));
        box->setMaxLength(int(frontcore::kMaxInputChars));
        auto *caption = new QLabel(Text(kind.caption), costs);
        caption->setBuddy(box);
        costRows->addWidget(caption, int(k / 2), int(k % 2) * 2);
        costRows->addWidget(box, int(k / 2), int(k % 2) * 2 + 1);
        // A cost change refreshes the page and saves the session at once, whether or not the page
        // is shown.
        connect(box, &QLineEdit::textChanged, this, [this] {
            refreshIfShown();
            keeper_->Save();
        });
    }
    // The order box goes in the first row after the costs and spans all four columns; with 3
    // kinds, the costs fill rows 0 and 1 and the box takes row 2.
    costRows->addWidget(byCost_, int(frontcore::kCostKinds.size() + 1) / 2, 0, 1, 4);

    auto *budgetBox = new QGroupBox(Text(frontcore::kBudgetCaption), this);
    auto *budgetRows = new QVBoxLayout(budgetBox);
    budgetRows->addWidget(budget_);
    budgetRows->addWidget(plan_);

    auto *goalBox = new QGroupBox(Text(frontcore::kGoalCaption), this);
    auto *goalRows = new QFormLayout(goalBox);
    auto *goalCaption = new QLabel(Text(frontcore::kGoalCaption), goalBox);
    goalCaption->setBuddy(goal_);
    goalRows->addRow(goalCaption, goal_);
    auto *levelCaption = new QLabel(Text(frontcore::kGoalLevelCaption), goalBox);
    levelCaption->setBuddy(goalLevel_);
    auto *levelRow = new QHBoxLayout;
    levelRow->addWidget(goalLevel_);
    levelRow->addWidget(goalButton_);
    goalRows->addRow(levelCaption, levelRow);
    goalRows->addRow(goalResult_);

    auto *side = new QVBoxLayout;
    side->addWidget(costs);
    side->addWidget(budgetBox);
    side->addWidget(goalBox);
    side->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(summary_);
    left->addWidget(note_);
    left->addWidget(table_, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(side, 2);

    // Order and budget changes only refresh the page; they trigger no save of their own.
    connect(byCost_, &QCheckBox::toggled, this, &AdvicePage::refreshIfShown);
    connect(budget_, &QLineEdit::textChanged, this, &AdvicePage::refreshIfShown);
    // The goal is sought only on demand; Enter in the goal box goes through the same guarded
    // click.
    connect(goalButton_, &QPushButton::clicked, this, [this] { Application->Guard([this] { seekGoal(); }); });
    connect(goal_, &QLineEdit::returnPressed, goalButton_, &QPushButton::click);
    connect(form, &TForm1::calculated, this, &AdvicePage::refreshIfShown);
    form->PageControl1->addTab(this, Text(frontcore::kAdviceTabCaption));
}

void AdvicePage::refreshIfShown()
{
    // A hidden page skips the work; showEvent brings it up to date when it appears.
    if (isVisible())
        Application->Guard([this] { refresh(); });
}

void AdvicePage::showEvent(QShowEvent *event)
{
    Application->Guard([this] { refresh(); });
    QWidget::showEvent(event);
}

void AdvicePage::refresh()
{
    const frontcore::General general = FormGeneral(*form_);
    frontcore::Costs costs;
    // Costs are read from the first kStepKindCount cost boxes, found by the object names the
    // constructor gave them.
    for (std::size_t k = 0; k < frontcore::kStepKindCount; ++k)
        costs[k] = findChild<QLineEdit *>(Text(frontcore::kCostKinds[k].object))->text().toStdU16String();
    const frontcore::StepList list = frontcore::SingleSteps(
        general, costs, byCost_->isChecked() ? frontcore::StepOrder::ByGainPerCost : frontcore::StepOrder::ByGain,
        FormatSettings);

    // The summary stays blank when the core gives no current total.
    summary_->setText(list.before.empty() ? QString() : u"当前总战斗力 "_s + Text(list.before));
    QStringList notes;
    // Each non-empty note gets its own line, and the note label is hidden when there are none.
    for (const std::u16string *text : {&list.whyEmpty, &list.costNote})
        if (!text->empty())
            notes << Text(*text);
    note_->setText(notes.join(u'\n'));
    note_->setVisible(!notes.isEmpty());

    // Column 3, the gain per cost, shows only when the core reports costs as set.
    table_->setColumnHidden(3, !list.costsSet);
    // setRowCount drops rows beyond the new count; setItem replaces each remaining cell's item,
    // and the table owns the new items.
    table_->setRowCount(int(list.steps.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const frontcore::Step &step = list.steps[std::size_t(row)];
        const std::u16string *cells[] = {&step.what, &step.total, &step.gain, &step.perCost};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(Text(*cells[column]));
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, column, item);
        }
    }

    const frontcore::Plan plan = frontcore::BudgetPlan(general, costs, budget_->text().toStdU16String(), FormatSettings);
    QStringList parts;
    for (const frontcore::PlanPart &part : plan.parts)
        parts << Text(part.what);
    QStringList planLines;
    // The plan's parts are joined with 、 on one line and the core's words go on the next; an empty
    // line is left out.
    for (const QString &line : {parts.join(u"、"_s), Text(plan.words)})
        if (!line.isEmpty())
            planLines << line;
    plan_->setText(planLines.join(u'\n'));

    // A goal shown is sought again over the texts as they now are.
    if (!goalResult_->text().isEmpty())
        seekGoal();
}

void AdvicePage::seekGoal()
{
    goalResult_->setText(Text(frontcore::GoalWords(FormGeneral(*form_), goal_->text().toStdU16String(),
                                                   goalLevel_->currentText().toStdU16String(), FormatSettings)));
}
