#include "app/picking/filter_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <span>

#include "app/form/form_widgets.h"
#include "app/form/look.h"
#include "app/ports/platform.h"
#include "app/ports/text.h"
#include "core/texts.h"
#include "history/ticket_book.h"
#include "storage/file_io.h"

namespace dlt::gui {

namespace {

// One range condition: its name (the controls are named 名下限框, 名上限框),
// the widest range, and where it lives in the conditions.
struct RangeRow {
    const char* name;
    Range widest;
    Range& (*field)(PickConditions&);
    const char* tip = ""; // what it means, shown beside it
};

const RangeRow kFrontRows[] = {
    {"和值", {15, 165}, [](PickConditions& c) -> Range& { return c.front.sum; }},
    {"跨度", {4, 34}, [](PickConditions& c) -> Range& { return c.front.span; }},
    {"奇数个数", {0, 5}, [](PickConditions& c) -> Range& { return c.front.odd; }},
    {"大号个数", {0, 5}, [](PickConditions& c) -> Range& { return c.front.big; }, "18–35 为大"},
    {"一区个数", {0, 5}, [](PickConditions& c) -> Range& { return c.front.zones[0]; }, "1–12"},
    {"二区个数", {0, 5}, [](PickConditions& c) -> Range& { return c.front.zones[1]; }, "13–24"},
    {"三区个数", {0, 5}, [](PickConditions& c) -> Range& { return c.front.zones[2]; }, "25–35"},
    {"连号对数", {0, 4}, [](PickConditions& c) -> Range& { return c.front.consecutivePairs; }},
    {"最长连号", {1, 5}, [](PickConditions& c) -> Range& { return c.front.longestRun; }},
    {"同尾组数",
     {0, 2},
     [](PickConditions& c) -> Range& { return c.front.sameTail; },
     "个位相同的号码组数"},
    {"AC值",
     {0, 6},
     [](PickConditions& c) -> Range& { return c.front.ac; },
     "不同正差值的个数减 4"},
    {"重号个数",
     {0, 5},
     [](PickConditions& c) -> Range& { return c.front.repeats; },
     "与上一期相同的号码个数"},
};

const RangeRow kBackRows[] = {
    {"后区和值", {3, 23}, [](PickConditions& c) -> Range& { return c.back.sum; }},
    {"后区奇数个数", {0, 2}, [](PickConditions& c) -> Range& { return c.back.odd; }},
    {"后区大号个数", {0, 2}, [](PickConditions& c) -> Range& { return c.back.big; }, "7–12 为大"},
    {"后区连号",
     {0, 1},
     [](PickConditions& c) -> Range& { return c.back.consecutive; },
     "0 不连，1 相连"},
};

std::string zoneName(Zone zone) {
    return std::string(zone == Zone::Front ? text::frontZoneName : text::backZoneName);
}

// The empty range's row name, for the sentence.
std::string emptyRangeName(const PickConditions& c, Zone zone) {
    PickConditions copy = c;
    const std::span<const RangeRow> rows = zone == Zone::Front
                                               ? std::span<const RangeRow>(kFrontRows)
                                               : std::span<const RangeRow>(kBackRows);
    for (const RangeRow& row : rows) {
        const Range r = row.field(copy);
        if (r.low > r.high)
            return row.name;
    }
    return "";
}

std::string betLine(const Bet& bet) {
    Ticket ticket;
    ticket.front.others.assign(bet.front.begin(), bet.front.end());
    ticket.back.others.assign(bet.back.begin(), bet.back.end());
    return ticketText(ticket);
}

} // namespace

FilterWindow::FilterWindow(MessageBoxPort& messages, std::filesystem::path folder,
                           std::vector<DrawRecord> newestFirst, QWidget* parent)
    : QWidget(parent, Qt::Window), messages_(messages), folder_(std::move(folder)),
      frontBankers_(new QLineEdit(this)), frontKilled_(new QLineEdit(this)),
      backBankers_(new QLineEdit(this)), backKilled_(new QLineEdit(this)),
      additional_(new QCheckBox(QStringLiteral("追加"), this)), pastCount_(new QSpinBox(this)),
      countsLabel_(new QLabel(this)), pastLabel_(new QLabel(this)), listNote_(new QLabel(this)),
      list_(new QListWidget(this)) {
    setObjectName(fromUtf8(text::filterWindowName));
    setWindowTitle(fromUtf8(text::filterWindowName));
    setFont(defaultGuiFont());
    closeOnEscape(this);
    chooseSave_ = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出号码"), suggested,
                                            QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    };

    auto addRows = [this](QGroupBox* box, std::span<const RangeRow> rows, int firstRow,
                          QGridLayout* grid) {
        int r = firstRow;
        for (const RangeRow& row : rows) {
            const QString name = QString::fromUtf8(row.name);
            auto* low = new QSpinBox(box);
            auto* high = new QSpinBox(box);
            low->setObjectName(name + QStringLiteral("下限框"));
            high->setObjectName(name + QStringLiteral("上限框"));
            for (QSpinBox* spin : {low, high})
                spin->setRange(row.widest.low, row.widest.high);
            low->setValue(row.widest.low);
            high->setValue(row.widest.high);
            grid->addWidget(new QLabel(name, box), r, 0);
            grid->addWidget(low, r, 1);
            grid->addWidget(new QLabel(QStringLiteral("至"), box), r, 2);
            grid->addWidget(high, r, 3);
            grid->addWidget(new QLabel(QString::fromUtf8(row.tip), box), r, 4);
            readers_.push_back([this, low, high, field = row.field] {
                field(conditions_) = {low->value(), high->value()};
            });
            for (QSpinBox* spin : {low, high})
                connect(spin, &QSpinBox::valueChanged, this, &FilterWindow::recount);
            ++r;
        }
        return r;
    };
    auto addMarks = [this](QWidget* box, QGridLayout* grid, int r, QLineEdit* bankers,
                           QLineEdit* killed, const QString& zone) {
        bankers->setObjectName(zone + QStringLiteral("胆码框"));
        killed->setObjectName(zone + QStringLiteral("杀号框"));
        grid->addWidget(new QLabel(QStringLiteral("胆码"), box), r, 0);
        grid->addWidget(bankers, r, 1, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("杀号"), box), r + 1, 0);
        grid->addWidget(killed, r + 1, 1, 1, 4);
        for (QLineEdit* edit : {bankers, killed})
            connect(edit, &QLineEdit::textChanged, this, &FilterWindow::recount);
    };

    auto* front = new QGroupBox(fromUtf8(text::frontZoneName), this);
    front->setObjectName(QStringLiteral("前区条件"));
    auto* frontGrid = new QGridLayout(front);
    addMarks(front, frontGrid, addRows(front, kFrontRows, 0, frontGrid), frontBankers_,
             frontKilled_, fromUtf8(text::frontZoneName));
    auto* back = new QGroupBox(fromUtf8(text::backZoneName), this);
    back->setObjectName(QStringLiteral("后区条件"));
    auto* backGrid = new QGridLayout(back);
    addMarks(back, backGrid, addRows(back, kBackRows, 0, backGrid), backBankers_, backKilled_,
             fromUtf8(text::backZoneName));
    backGrid->setRowStretch(backGrid->rowCount(), 1);

    additional_->setObjectName(QStringLiteral("追加框"));
    connect(additional_, &QCheckBox::toggled, this, &FilterWindow::recount);
    pastCount_->setObjectName(QStringLiteral("容错期数框"));
    pastCount_->setRange(1, 1000);
    pastCount_->setValue(30);
    connect(pastCount_, &QSpinBox::valueChanged, this, &FilterWindow::recount);
    countsLabel_->setObjectName(QStringLiteral("缩水结果"));
    countsLabel_->setWordWrap(true);
    pastLabel_->setObjectName(QStringLiteral("容错结果"));
    pastLabel_->setWordWrap(true);
    listNote_->setObjectName(QStringLiteral("列表说明"));
    list_->setObjectName(QStringLiteral("号码列表"));

    auto button = [this](const QString& caption, const QString& name,
                         void (FilterWindow::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(additional_);
    buttons->addWidget(new QLabel(QStringLiteral("容错期数"), this));
    buttons->addWidget(pastCount_);
    buttons->addStretch(1);
    buttons->addWidget(
        button(QStringLiteral("列出号码"), QStringLiteral("列出按钮"), &FilterWindow::listBets));
    buttons->addWidget(
        button(QStringLiteral("复制"), QStringLiteral("复制按钮"), &FilterWindow::copyBets));
    buttons->addWidget(
        button(QStringLiteral("导出..."), QStringLiteral("导出按钮"), &FilterWindow::exportBets));
    buttons->addWidget(button(QStringLiteral("加入兑奖"), QStringLiteral("加入兑奖按钮"),
                              &FilterWindow::addToTicketBook));

    auto* zones = new QHBoxLayout;
    zones->addWidget(front, 3);
    zones->addWidget(back, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zones);
    layout->addLayout(buttons);
    layout->addWidget(countsLabel_);
    layout->addWidget(pastLabel_);
    layout->addWidget(listNote_);
    layout->addWidget(list_, 1);
    resize(820, 760);
    setDraws(std::move(newestFirst));
}

void FilterWindow::setDraws(std::vector<DrawRecord> newestFirst) {
    past_.clear();
    for (const DrawRecord& draw : newestFirst)
        past_.push_back({zoneMask(draw.front, Zone::Front), zoneMask(draw.back, Zone::Back)});
    recount();
}

NumberMask FilterWindow::previousFront() const {
    return past_.empty() ? 0 : past_.front().front;
}

void FilterWindow::recount() {
    for (const auto& read : readers_)
        read();
    readable_ = false;
    counts_ = {};
    list_->clear();
    listNote_->clear();
    struct Marks {
        QLineEdit* edit;
        Zone zone;
        NumberMask* target;
    };
    const Marks marks[] = {{frontBankers_, Zone::Front, &conditions_.front.bankers},
                           {frontKilled_, Zone::Front, &conditions_.front.killed},
                           {backBankers_, Zone::Back, &conditions_.back.bankers},
                           {backKilled_, Zone::Back, &conditions_.back.killed}};
    for (const Marks& m : marks) {
        const int largest = rulesFor(m.zone).poolSize;
        const NumberListRead read = readNumberList(toUtf8(m.edit->text()), largest);
        if (!read.ok()) {
            countsLabel_->setText(
                fromUtf8(fill(text::filterBadNumber, {zoneName(m.zone), read.bad, largest})));
            pastLabel_->clear();
            return;
        }
        *m.target = read.mask;
    }
    const PickCheck check = checkConditions(conditions_);
    switch (check.problem) {
    case PickProblem::None:
        break;
    case PickProblem::BankerKilled:
        countsLabel_->setText(
            fromUtf8(fill(text::filterBankerKilled, {zoneName(check.zone), check.number})));
        break;
    case PickProblem::TooManyBankers:
        countsLabel_->setText(
            fromUtf8(fill(text::filterTooManyBankers, {zoneName(check.zone), check.number,
                                                       rulesFor(check.zone).picksPerDraw})));
        break;
    case PickProblem::OutOfRange:
        countsLabel_->setText(
            fromUtf8(fill(text::filterBadNumber,
                          {zoneName(check.zone), check.number, rulesFor(check.zone).poolSize})));
        break;
    case PickProblem::EmptyRange:
        countsLabel_->setText(
            fromUtf8(fill(text::filterEmptyRange,
                          {zoneName(check.zone), emptyRangeName(conditions_, check.zone)})));
        break;
    }
    if (!check.ok()) {
        pastLabel_->clear();
        return;
    }
    counts_ = countPicks(conditions_, previousFront());
    if (counts_.bets() == 0) {
        countsLabel_->setText(fromUtf8(text::filterKeepsNothing));
    } else {
        countsLabel_->setText(fromUtf8(
            fill(text::filterCounts, {counts_.fronts, kFrontCombinations, counts_.backs, kBackPairs,
                                      counts_.bets(), counts_.yuan(false), counts_.yuan(true)})));
        readable_ = true;
    }
    if (past_.empty()) {
        pastLabel_->setText(fromUtf8(text::filterNoPast));
    } else {
        const PastKept kept = keptInPast(conditions_, past_, pastCount_->value());
        pastLabel_->setText(fromUtf8(fill(text::filterPast, {kept.judged, kept.kept})));
    }
}

void FilterWindow::listBets() {
    list_->clear();
    listNote_->clear();
    if (!readable_) {
        listNote_->setText(countsLabel_->text());
        return;
    }
    const std::vector<Bet> bets = keptBets(conditions_, previousFront(), kMostListed);
    QStringList lines;
    for (const Bet& bet : bets)
        lines << fromUtf8(betLine(bet));
    list_->addItems(lines);
    if (static_cast<std::int64_t>(bets.size()) < counts_.bets())
        listNote_->setText(fromUtf8(fill(text::filterListedPart, {bets.size(), counts_.bets()})));
}

std::vector<std::string> FilterWindow::takenBets() {
    if (!readable_) {
        messages_.showMessage(toUtf8(countsLabel_->text()), std::string(text::refusedCaption),
                              MessageIcon::Stop, MessageButtons::Ok);
        return {};
    }
    if (counts_.bets() > kMostTaken) {
        messages_.showMessage(fill(text::filterTooManyBets, {kMostTaken}),
                              std::string(text::refusedCaption), MessageIcon::Stop,
                              MessageButtons::Ok);
        return {};
    }
    std::vector<std::string> lines;
    const bool additional = additional_->isChecked();
    for (const Bet& bet : keptBets(conditions_, previousFront(), kMostTaken))
        lines.push_back(betLine(bet) + (additional ? " 追加" : ""));
    return lines;
}

void FilterWindow::copyBets() {
    const std::vector<std::string> lines = takenBets();
    if (lines.empty())
        return;
    QString text;
    for (const std::string& line : lines)
        text += fromUtf8(line) + u'\n';
    QApplication::clipboard()->setText(text);
    listNote_->setText(fromUtf8(fill(text::betsCopied, {lines.size()})));
}

void FilterWindow::exportBets() {
    const std::vector<std::string> lines = takenBets();
    if (lines.empty())
        return;
    const QString path =
        chooseSave_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                    QStringLiteral("/缩水号码.txt"));
    if (path.isEmpty())
        return;
    if (!replaceFileDurably(toPath(path), ticketBookText(lines))) {
        messages_.showMessage(fill(text::betsNotExported, {toUtf8(path)}),
                              std::string(text::refusedCaption), MessageIcon::Stop,
                              MessageButtons::Ok);
        return;
    }
    messages_.showMessage(fill(text::betsExported, {lines.size(), toUtf8(path)}),
                          std::string(text::successCaption), MessageIcon::Information,
                          MessageButtons::Ok);
}

void FilterWindow::addToTicketBook() {
    const std::vector<std::string> lines = takenBets();
    if (lines.empty())
        return;
    if (addToBook(messages_, folder_, lines))
        emit ticketsAdded();
}

bool addToBook(MessageBoxPort& messages, const std::filesystem::path& folder,
               const std::vector<std::string>& lines) {
    auto refuse = [&](std::string_view sentence) {
        messages.showMessage(std::string(sentence), std::string(text::refusedCaption),
                             MessageIcon::Stop, MessageButtons::Ok);
        return false;
    };
    if (lines.empty())
        return refuse(text::nothingToAdd);
    // Added under the folder's lock to the book as it is then, so that what
    // another copy wrote meanwhile is kept.
    switch (addToTicketBook(folder, lines).outcome) {
    case BookChangeOutcome::Written:
        break;
    case BookChangeOutcome::Unreadable:
        return refuse(text::bookUnreadable);
    case BookChangeOutcome::Gone:
    case BookChangeOutcome::NotWritten:
        return refuse(text::bookNotWritten);
    }
    messages.showMessage(fill(text::betsAdded, {lines.size()}), std::string(text::successCaption),
                         MessageIcon::Information, MessageButtons::Ok);
    return true;
}

} // namespace dlt::gui
