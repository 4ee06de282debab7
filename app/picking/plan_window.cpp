#include "app/picking/plan_window.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/form/form_widgets.h"
#include "app/form/look.h"
#include "app/ports/text.h"
#include "app/form/engine_texts.h"
#include "core/texts.h"

namespace dlt::gui {

namespace {

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

PlanWindow::PlanWindow(PrizeRules rules, QWidget* parent)
    : QWidget(parent, Qt::Window), rules_(rules), frontNumbers_(new QSpinBox(this)),
      frontBankers_(new QSpinBox(this)), backNumbers_(new QSpinBox(this)),
      backBankers_(new QSpinBox(this)), counts_(new QLabel(this)), rulesNote_(new QLabel(this)),
      tiers_(new QTableWidget(this)) {
    setObjectName(fromUtf8(text::planWindowName));
    setWindowTitle(fromUtf8(text::planWindowName));
    setFont(defaultGuiFont());
    closeOnEscape(this);

    struct Spin {
        QSpinBox* box;
        const char* name;
        const char* caption;
        int low, high;
    };
    const Spin spins[] = {
        {frontNumbers_, "前区号码个数框", "前区号码个数（胆码与拖码）", 5, kMostPlanFrontNumbers},
        {frontBankers_, "前区胆码个数框", "其中前区胆码", 0, kMostFrontBankers},
        {backNumbers_, "后区号码个数框", "后区号码个数（胆码与拖码）", 2, kMostBackNumbers},
        {backBankers_, "后区胆码个数框", "其中后区胆码", 0, kMostBackBankers},
    };
    auto* form = new QFormLayout;
    for (const Spin& s : spins) {
        s.box->setObjectName(QString::fromUtf8(s.name));
        s.box->setRange(s.low, s.high);
        form->addRow(QString::fromUtf8(s.caption), s.box);
        connect(s.box, &QSpinBox::valueChanged, this, &PlanWindow::recount);
    }
    counts_->setObjectName(QStringLiteral("计算结果"));
    rulesNote_->setObjectName(QStringLiteral("奖级说明"));
    rulesNote_->setWordWrap(true);
    tiers_->setObjectName(QStringLiteral("奖级表"));
    tiers_->setColumnCount(4);
    tiers_->setHorizontalHeaderLabels({QStringLiteral("奖级"), QStringLiteral("注数"),
                                       fromUtf8(poolName(PrizePool::Below)),
                                       fromUtf8(poolName(PrizePool::AtOrAbove))});
    tiers_->verticalHeader()->hide();
    tiers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tiers_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(counts_);
    layout->addWidget(rulesNote_);
    layout->addWidget(tiers_, 1);
    resize(520, 520);
    recount();
}

void PlanWindow::setRules(PrizeRules rules) {
    rules_ = rules;
    recount();
}

void PlanWindow::recount() {
    const BetPlan plan{frontNumbers_->value(), frontBankers_->value(), backNumbers_->value(),
                       backBankers_->value()};
    outcome_ = planOutcome(plan, rules_);
    counts_->setText(
        fromUtf8(fill(text::planCounts, {outcome_.bets, outcome_.yuan, outcome_.yuanAdditional})));
    rulesNote_->setText(fromUtf8(fill(
        text::planRules,
        {outcome_.rules == PrizeRules::NineTiers ? text::nineTierRules : text::sevenTierRules})));
    // One row a tier the best draw wins, and the fixed total.
    tiers_->setRowCount(0);
    const int count = tierCount(outcome_.rules);
    for (int tier = 1; tier <= count; ++tier) {
        const std::int64_t bets = outcome_.best.betsByTier[static_cast<std::size_t>(tier)];
        if (bets == 0)
            continue;
        // Any hit pair of the tier tells its prizes.
        Tier prizes;
        for (int f = 0; f <= 5; ++f)
            for (int b = 0; b <= 2; ++b)
                if (tierFor(outcome_.rules, f, b).number == tier)
                    prizes = tierFor(outcome_.rules, f, b);
        const int row = tiers_->rowCount();
        tiers_->insertRow(row);
        tiers_->setItem(row, 0, cell(fromUtf8(tierName(tier))));
        tiers_->setItem(row, 1, cell(QString::number(bets)));
        for (int c = 0; c < kPoolColumns; ++c)
            tiers_->setItem(
                row, 2 + c,
                cell(prizes.floating
                         ? fromUtf8(text::floatingPrize)
                         : QString::number(prizes.yuan[static_cast<std::size_t>(c)] * bets)));
    }
    const int row = tiers_->rowCount();
    tiers_->insertRow(row);
    tiers_->setItem(row, 0, cell(QStringLiteral("固定奖金合计")));
    tiers_->setItem(row, 1, cell(QString()));
    for (int c = 0; c < kPoolColumns; ++c)
        tiers_->setItem(
            row, 2 + c,
            cell(QString::number(outcome_.best.fixedYuan[static_cast<std::size_t>(c)])));
}

} // namespace dlt::gui
