#include "app/picking/wheel_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <bit>

#include "app/form/form_widgets.h"
#include "app/form/look.h"
#include "app/form/progress_row.h"
#include "app/ports/job_runner.h"
#include "app/ports/text.h"
#include "app/picking/filter_window.h"
#include "core/texts.h"
#include "engine/picking.h"
#include "engine/tickets.h"

namespace dlt::gui {

namespace {

std::vector<int> numbersOf(NumberMask mask) {
    std::vector<int> numbers;
    for (; mask; mask &= mask - 1)
        numbers.push_back(std::countr_zero(mask) + 1);
    return numbers;
}

// A share of all front draws as a percentage: two significant decimals for
// the rare 5 of 5.
std::string percentOfDraws(std::int64_t draws) {
    const double share = 100.0 * static_cast<double>(draws) / static_cast<double>(kFrontDraws);
    return QString::number(share, 'f', share < 0.1 ? 4 : 2).toStdString() + "%";
}

} // namespace

WheelWindow::WheelWindow(MessageBoxPort& messages, std::filesystem::path folder,
                         ShippedWheels shipped, QWidget* parent)
    : QWidget(parent, Qt::Window), messages_(messages), folder_(std::move(folder)),
      shipped_(std::move(shipped)), poolEdit_(new QLineEdit(this)),
      bankersEdit_(new QLineEdit(this)), guaranteeBox_(new QComboBox(this)),
      backEdit_(new QLineEdit(this)),
      generateButton_(new QPushButton(QStringLiteral("生成"), this)),
      progress_(new ProgressRow(QStringLiteral("搜索进度条"), QStringLiteral("取消按钮"), this)),
      result_(new QLabel(this)), record_(new QLabel(this)), honestLabel_(new QLabel(this)),
      list_(new QListWidget(this)), jobs_(std::make_unique<JobRunner>()) {
    setObjectName(fromUtf8(text::wheelWindowName));
    setWindowTitle(fromUtf8(text::wheelWindowName));
    setFont(defaultGuiFont());
    closeOnEscape(this);

    poolEdit_->setObjectName(QStringLiteral("号码池框"));
    poolEdit_->setPlaceholderText(QStringLiteral("6 到 20 个前区号码，如 01 02 03 05 08 13 21"));
    bankersEdit_->setObjectName(QStringLiteral("胆码框"));
    bankersEdit_->setPlaceholderText(QStringLiteral("可不填；号码池中每注都包含的号码"));
    guaranteeBox_->setObjectName(QStringLiteral("保证框"));
    for (Guarantee g : kGuarantees)
        guaranteeBox_->addItem(fromUtf8(guaranteeName(g)));
    guaranteeBox_->setCurrentIndex(5); // 中5保4, what players ask for most
    backEdit_->setObjectName(QStringLiteral("后区号码框"));
    backEdit_->setPlaceholderText(QStringLiteral("两个后区号码，如 03 11"));
    generateButton_->setObjectName(QStringLiteral("生成按钮"));
    progress_->end();
    progress_->bar()->setRange(0, 1000);
    progress_->bar()->setValue(0);
    progress_->bar()->setTextVisible(false);
    result_->setObjectName(QStringLiteral("矩阵结果"));
    record_->setObjectName(QStringLiteral("已知最小"));
    honestLabel_->setObjectName(QStringLiteral("诚实说明"));
    for (QLabel* label : {result_, record_, honestLabel_})
        label->setWordWrap(true);
    // Room for the honest line's three wrapped lines before it arrives, so
    // that the list does not squeeze it.
    honestLabel_->setMinimumHeight(4 * honestLabel_->fontMetrics().lineSpacing());
    honestLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    list_->setObjectName(QStringLiteral("票列表"));
    connect(generateButton_, &QPushButton::clicked, this, &WheelWindow::generate);
    connect(progress_, &ProgressRow::cancelRequested, this, &WheelWindow::cancel);
    connect(poolEdit_, &QLineEdit::returnPressed, this, &WheelWindow::generate);

    auto* copyButton = new QPushButton(QStringLiteral("复制"), this);
    copyButton->setObjectName(QStringLiteral("复制按钮"));
    connect(copyButton, &QPushButton::clicked, this, &WheelWindow::copyTickets);
    auto* addButton = new QPushButton(QStringLiteral("加入兑奖"), this);
    addButton->setObjectName(QStringLiteral("加入兑奖按钮"));
    connect(addButton, &QPushButton::clicked, this, &WheelWindow::addToTicketBook);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("号码池"), poolEdit_);
    form->addRow(QStringLiteral("胆码"), bankersEdit_);
    form->addRow(QStringLiteral("保证"), guaranteeBox_);
    form->addRow(QStringLiteral("后区号码"), backEdit_);
    auto* run = new QHBoxLayout;
    run->addWidget(generateButton_);
    run->addWidget(progress_, 1);
    auto* take = new QHBoxLayout;
    take->addStretch(1);
    take->addWidget(copyButton);
    take->addWidget(addButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(run);
    layout->addWidget(result_);
    layout->addWidget(record_);
    layout->addWidget(honestLabel_);
    layout->addWidget(list_, 1);
    layout->addLayout(take);
    resize(640, 720);
}

WheelWindow::~WheelWindow() {
    jobs_.reset();
}

bool WheelWindow::busy() const {
    return jobs_->busy();
}

void WheelWindow::cancel() {
    jobs_->cancel();
    progress_->end();
}

void WheelWindow::closeEvent(QCloseEvent* event) {
    cancel();
    event->accept();
}

void WheelWindow::refuse(const std::string& sentence) {
    result_->setText(fromUtf8(sentence));
    record_->clear();
    honestLabel_->clear();
    emit finished();
}

void WheelWindow::generate() {
    if (busy())
        return;
    list_->clear();
    lines_.clear();
    tickets_.clear();
    progress_->bar()->setValue(0);
    const NumberListRead pool = readNumberList(toUtf8(poolEdit_->text()), 35);
    const NumberListRead bankers = readNumberList(toUtf8(bankersEdit_->text()), 35);
    const NumberListRead back = readNumberList(toUtf8(backEdit_->text()), 12);
    for (const NumberListRead* read : {&pool, &bankers})
        if (!read->ok())
            return refuse(fill(text::filterBadNumber,
                               {text::frontZoneName, read->bad, kLotteryRules.front.poolSize}));
    if (!back.ok())
        return refuse(fill(text::filterBadNumber,
                           {text::backZoneName, back.bad, kLotteryRules.back.poolSize}));
    if (pool.count() < kSmallestWheelPool || pool.count() > kLargestWheelPool)
        return refuse(fill(text::wheelPoolSize, {pool.count()}));
    if (const NumberMask outside = bankers.mask & ~pool.mask)
        return refuse(fill(text::wheelBankerOutsidePool, {std::countr_zero(outside) + 1}));
    if (bankers.count() > kMostFrontBankers)
        return refuse(std::string(text::wheelTooManyBankers));
    if (back.count() != 2)
        return refuse(std::string(text::wheelBackCount));

    request_ = {};
    request_.pool = numbersOf(pool.mask & ~bankers.mask);
    request_.bankers = numbersOf(bankers.mask);
    const std::vector<int> backs = numbersOf(back.mask);
    request_.back = {backs[0], backs[1]};
    request_.guarantee = kGuarantees[static_cast<std::size_t>(guaranteeBox_->currentIndex())];
    request_.shape = wheelShape(pool.count(), bankers.count(), request_.guarantee);

    if (!request_.shape) {
        // The 胆 alone hold t of the drawn numbers: one ticket is enough.
        showWheel({(Block{1} << (5 - bankers.count())) - 1}, false);
        return;
    }
    if (bankers.count() == 0) {
        if (request_.guarantee == Guarantee::M5T5) {
            showWheel(allBlocks(pool.count(), 5), false);
            return;
        }
        if (const ShippedWheel* wheel = shipped_.find(pool.count(), request_.guarantee)) {
            showWheel(wheel->blocks, false);
            return;
        }
    }
    // Searched off the window's thread; 取消 keeps the best found so far.
    result_->setText(fromUtf8(text::wheelSearching));
    record_->clear();
    honestLabel_->clear();
    generateButton_->setEnabled(false);
    progress_->begin();
    SearchOptions options;
    options.seconds = searchSeconds_;
    jobs_->start([shape = *request_.shape,
                  options](const JobContext& job) { return searchWheel(shape, options, job); },
                 [this](const std::vector<Block>& found, const CancelFlag& cancel) {
                     generateButton_->setEnabled(true);
                     progress_->end();
                     progress_->bar()->setValue(1000);
                     showWheel(found, cancel.cancelled());
                 },
                 [this](const JobProgress& spent) { progress_->showProgress(spent); });
}

void WheelWindow::showWheel(const std::vector<Block>& blocks, bool cancelled) {
    const int bankers = static_cast<int>(request_.bankers.size());
    // Nothing is shown that has not been checked.
    if (request_.shape && firstUncovered(*request_.shape, blocks)) {
        refuse(std::string(text::wheelFailedCheck));
        return;
    }
    NumberMask bankerMask = 0;
    for (int n : request_.bankers)
        bankerMask |= NumberMask{1} << (n - 1);
    for (Block block : blocks) {
        NumberMask ticket = bankerMask;
        for (Block rest = block; rest; rest &= rest - 1)
            ticket |= NumberMask{1}
                      << (request_.pool[static_cast<std::size_t>(std::countr_zero(rest))] - 1);
        tickets_.push_back(ticket);
        Ticket t;
        t.front.others = numbersOf(ticket);
        t.back.others = {request_.back[0], request_.back[1]};
        lines_.push_back(ticketText(t));
    }
    QStringList items;
    for (const std::string& line : lines_)
        items << fromUtf8(line);
    list_->addItems(items);
    const auto count = static_cast<std::int64_t>(lines_.size());
    std::string said =
        fill(text::wheelCounts, {guaranteeName(request_.guarantee), count, count * kBetYuan});
    said += cancelled ? std::string(text::wheelSearchCancelled) : std::string(text::wheelChecked);
    result_->setText(fromUtf8(said));
    const int pool = static_cast<int>(request_.pool.size()) + bankers;
    const WheelRecord record = wheelRecord(pool, request_.guarantee);
    if (bankers > 0)
        record_->setText(fromUtf8(text::wheelBankerRule));
    else if (record.best == 0)
        record_->setText(fromUtf8(text::wheelNoRecord));
    else if (record.lower > 0)
        record_->setText(fromUtf8(fill(text::wheelRecordKnown, {record.best, record.lower}) +
                                  std::string(text::wheelRecordSource)));
    else
        record_->setText(fromUtf8(fill(text::wheelRecordOnly, {record.best}) +
                                  std::string(text::wheelRecordSource)));
    startHonestLine();
}

void WheelWindow::startHonestLine() {
    honestLabel_->setText(fromUtf8(text::wheelHonestRunning));
    struct Lines {
        HonestLine tickets;
        HonestLine spread;
    };
    jobs_->start(
        [tickets = tickets_](const JobContext&) {
            return Lines{honestLine(tickets), honestLine(spreadTickets(tickets.size()))};
        },
        [this](const Lines& lines, const CancelFlag&) {
            const HonestLine& honest = lines.tickets;
            const HonestLine& spread = lines.spread;
            honestLabel_->setText(
                fromUtf8(fill(text::wheelHonestLine,
                              {percentOfDraws(honest.atLeast3), percentOfDraws(honest.atLeast4),
                               percentOfDraws(honest.all5), percentOfDraws(spread.atLeast3),
                               percentOfDraws(spread.atLeast4), percentOfDraws(spread.all5)})));
            emit finished();
        });
}

void WheelWindow::copyTickets() {
    if (lines_.empty())
        return;
    QStringList text;
    for (const std::string& line : lines_)
        text << fromUtf8(line);
    QApplication::clipboard()->setText(text.join(u'\n') + u'\n');
}

void WheelWindow::addToTicketBook() {
    if (addToBook(messages_, folder_, lines_))
        emit ticketsAdded();
}

} // namespace dlt::gui
