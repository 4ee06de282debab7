#include "app/tickets/ticket_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>
#include <optional>

#include "app/form/form_widgets.h"
#include "app/ports/text.h"
#include "app/form/look.h"
#include "app/form/money_text.h"
#include "app/form/engine_texts.h"
#include "core/texts.h"
#include "engine/prizes.h"
#include "engine/ticket_check.h"
#include "engine/tickets.h"
#include "history/draw_details_store.h"
#include "history/draw_text.h"
#include "history/ticket_book.h"
#include "app/ports/message_port.h"

namespace dlt::gui {

namespace {

// The pool choices of 奖池框, in its order.
enum PoolChoice { kBothPools, kPoolBelow, kPoolAtOrAbove };

// The result table's columns.
enum Column { kIssue, kTicket, kHits, kBets, kTier, kPrize, kSubtotal, kCost, kColumns };

// At most this many rows are listed; more draws than that are summed only.
constexpr int kMostRows = 20000;

// Issues, digits and kFirstKnownIssue are ASCII.
QString ascii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString yuan(std::int64_t amount) {
    return QString::number(amount);
}

std::string_view kindName(TicketKind kind) {
    switch (kind) {
    case TicketKind::Single:
        return text::ticketKindSingle;
    case TicketKind::Multiple:
        return text::ticketKindMultiple;
    case TicketKind::Banker:
        return text::ticketKindBanker;
    }
    return {};
}

// An amount under the rules: one figure, or both pool columns when the
// rules have two and the user has not chosen.
QString amountText(PrizeRules rules, int choice, const std::array<std::int64_t, 2>& yuanByPool) {
    if (!poolMatters(rules))
        return yuan(yuanByPool[0]);
    if (choice == kBothPools)
        return fromUtf8(fill(text::amountByPool, {yuanByPool[0], yuanByPool[1]}));
    return yuan(yuanByPool[choice == kPoolBelow ? 0 : 1]);
}

// A published amount, or that it was not published.
std::string publishedYuan(const std::optional<Fen>& fen) {
    return fen ? fill(text::yuanAmount, {toUtf8(yuanText(*fen))}) : std::string(text::notPublished);
}

// How 兑奖 grades a draw without details, by its rules.
std::string withoutDetailsText(PrizeRules rules, const std::string& issue) {
    switch (rules) {
    case PrizeRules::Unknown:
        return fill(text::drawNotChecked, {kFirstKnownIssue});
    case PrizeRules::NineTiers:
        return fill(text::nineTierDrawWithoutDetails, {issue});
    case PrizeRules::SevenTiers:
        break;
    }
    return fill(text::drawWithoutDetails,
                {issue, poolName(PrizePool::Below), poolName(PrizePool::AtOrAbove)});
}

QString floatingText(bool additional) {
    return fromUtf8(additional ? fill(text::addOnName, {text::floatingPrize})
                               : std::string(text::floatingPrize));
}

QTableWidgetItem* item(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

// The result table's cells of a row, the amounts by the pool chosen.
QStringList rowTexts(const TicketCheckRow& row, int pool) {
    const QString issue = ascii(row.issue);
    const QString name = fromUtf8(fill(text::ticketName, {row.ticket}));
    switch (row.kind) {
    case TicketCheckRow::Kind::UnknownRules:
        return {issue, fromUtf8(fill(text::drawNotChecked, {kFirstKnownIssue}))};
    case TicketCheckRow::Kind::Hits: {
        const Tier& tier = row.tier;
        QString each;
        QString all;
        if (row.paidEach) {
            each = yuanText(*row.paidEach);
            all = yuanText(*row.paidAll);
        } else if (tier.floating) {
            each = floatingText(row.additional);
            all = each;
        } else if (tier.wins()) {
            each = amountText(row.rules, pool, tier.yuan);
            all = amountText(row.rules, pool, row.fixedAll);
        }
        return {issue,
                name,
                fromUtf8(fill(text::hitPair, {row.frontHits, row.backHits})),
                QString::number(row.bets),
                fromUtf8(tier.wins() ? tierName(tier.number) : text::noPrize),
                each,
                all,
                QString()};
    }
    case TicketCheckRow::Kind::Missed:
        return {issue,
                name,
                QStringLiteral("其他"),
                QString::number(row.bets),
                fromUtf8(text::noPrize),
                QString(),
                QString(),
                QString()};
    case TicketCheckRow::Kind::TicketTotal: {
        QString won =
            row.paidAll ? yuanText(*row.paidAll) : amountText(row.rules, pool, row.fixedAll);
        if (row.floatingBets > 0)
            won += fromUtf8(fill(text::plusFloatingBets, {row.floatingBets}));
        return {issue,     name, QStringLiteral("本票合计"), QString::number(row.bets), QString(),
                QString(), won,  yuan(row.costYuan)};
    }
    }
    return {};
}

} // namespace

TicketWindow::TicketWindow(MessageBoxPort& messages, std::filesystem::path folder,
                           std::vector<DrawRecord> newestFirst, QWidget* parent)
    : QWidget(parent, Qt::Window), messages_(messages), folder_(std::move(folder)),
      input_(new QPlainTextEdit(this)),
      additional_(new QCheckBox(fromUtf8(text::additionalLabel), this)),
      addButton_(new QPushButton(QStringLiteral("添加"), this)),
      replaceButton_(new QPushButton(QStringLiteral("修改"), this)),
      removeButton_(new QPushButton(QStringLiteral("删除"), this)), list_(new QListWidget(this)),
      drawBox_(new QComboBox(this)),
      fromDraw_(new QCheckBox(QStringLiteral("从这一期起的每一期"), this)),
      poolBox_(new QComboBox(this)),
      checkButton_(new QPushButton(fromUtf8(text::ticketWindowName), this)),
      detailsText_(new QLabel(this)), detailsTable_(new QTableWidget(0, 3, this)),
      results_(new QTableWidget(0, kColumns, this)), total_(new QLabel(this)) {
    setObjectName(fromUtf8(text::ticketWindowName));
    setWindowTitle(fromUtf8(text::ticketWindowName));
    setFont(defaultGuiFont());
    closeOnEscape(this);

    input_->setObjectName(QStringLiteral("票输入框"));
    input_->setPlaceholderText(QStringLiteral(
        "每行一张票，例如：03 06 26 30 33 + 11 12；复式 01 02 03 04 05 06 + 01 02 03；"
        "胆拖 01 02 # 03 04 05 06 + 01 # 02 03"));
    input_->setFixedHeight(64);
    additional_->setObjectName(QStringLiteral("追加框"));
    addButton_->setObjectName(QStringLiteral("添加按钮"));
    replaceButton_->setObjectName(QStringLiteral("修改按钮"));
    removeButton_->setObjectName(QStringLiteral("删除按钮"));
    list_->setObjectName(QStringLiteral("票列表"));
    drawBox_->setObjectName(QStringLiteral("开奖期号框"));
    fromDraw_->setObjectName(QStringLiteral("逐期框"));
    poolBox_->setObjectName(QStringLiteral("奖池框"));
    poolBox_->addItems({QStringLiteral("两种奖池都显示"), fromUtf8(poolName(PrizePool::Below)),
                        fromUtf8(poolName(PrizePool::AtOrAbove))});
    poolBox_->setToolTip(fromUtf8(fill(text::poolTip, {kFirstSevenTierIssue, poolThresholdYi()})));
    checkButton_->setObjectName(QStringLiteral("兑奖按钮"));
    detailsText_->setObjectName(QStringLiteral("开奖详情"));
    detailsText_->setWordWrap(true);
    detailsTable_->setObjectName(QStringLiteral("开奖详情表"));
    detailsTable_->setHorizontalHeaderLabels(
        {QStringLiteral("奖级"), QStringLiteral("中奖注数"), QStringLiteral("单注奖金（元）")});
    detailsTable_->verticalHeader()->hide();
    detailsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    results_->setObjectName(QStringLiteral("兑奖结果表"));
    results_->setHorizontalHeaderLabels({fromUtf8(text::issueHead), QStringLiteral("票"),
                                         fromUtf8(text::hitsHead), QStringLiteral("注数"),
                                         QStringLiteral("奖级"), QStringLiteral("单注奖金（元）"),
                                         QStringLiteral("奖金（元）"), fromUtf8(text::costHead)});
    results_->verticalHeader()->hide();
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    results_->horizontalHeader()->setStretchLastSection(true);
    total_->setObjectName(QStringLiteral("兑奖合计"));
    total_->setWordWrap(true);

    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(additional_);
    entryButtons->addStretch(1);
    entryButtons->addWidget(addButton_);
    entryButtons->addWidget(replaceButton_);
    entryButtons->addWidget(removeButton_);
    auto* ticketsBox = new QGroupBox(QStringLiteral("票据："), this);
    auto* ticketsLayout = new QVBoxLayout(ticketsBox);
    ticketsLayout->addWidget(input_);
    ticketsLayout->addLayout(entryButtons);
    ticketsLayout->addWidget(list_);

    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(new QLabel(QStringLiteral("开奖号码："), this));
    checkRow->addWidget(drawBox_, 1);
    checkRow->addWidget(fromDraw_);
    checkRow->addWidget(poolBox_);
    checkRow->addWidget(checkButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ticketsBox, 2);
    layout->addLayout(checkRow);
    layout->addWidget(detailsText_);
    layout->addWidget(detailsTable_, 1);
    layout->addWidget(results_, 3);
    layout->addWidget(total_);
    resize(820, 720);

    connect(addButton_, &QPushButton::clicked, this, &TicketWindow::addTickets);
    connect(replaceButton_, &QPushButton::clicked, this, &TicketWindow::replaceTicket);
    connect(removeButton_, &QPushButton::clicked, this, &TicketWindow::removeTicket);
    connect(checkButton_, &QPushButton::clicked, this, &TicketWindow::checkTickets);
    connect(list_, &QListWidget::currentRowChanged, this, &TicketWindow::selectionChanged);
    connect(drawBox_, &QComboBox::currentIndexChanged, this, &TicketWindow::showDetails);

    reloadBook();
    setDraws(std::move(newestFirst));
}

void TicketWindow::reloadBook() {
    const TicketBook book = readTicketBook(folder_);
    bookReadable_ = book.readable;
    lines_ = book.lines;
    addButton_->setEnabled(bookReadable_);
    if (!bookReadable_) {
        // The book is there but could not be read: writing now would replace it.
        for (QPushButton* button : {addButton_, replaceButton_, removeButton_})
            button->setEnabled(false);
        total_->setText(fromUtf8(text::ticketBookUnreadable));
    }
    showBook();
}

void TicketWindow::setDraws(std::vector<DrawRecord> newestFirst) {
    draws_ = std::move(newestFirst);
    // The details are shown once, for the draw chosen at the end.
    const QSignalBlocker quiet(drawBox_);
    drawBox_->clear();
    for (const DrawRecord& draw : draws_)
        drawBox_->addItem(
            fromUtf8(fill(text::drawChoice, {draw.issue, formatNumberGroups(draw.front),
                                             formatNumberGroups(draw.back)})));
    drawBox_->setCurrentIndex(draws_.empty() ? -1 : 0);
    checkButton_->setEnabled(!draws_.empty());
    showDetails();
}

void TicketWindow::showDetails() {
    // The tier table is there only for a draw with details.
    detailsTable_->setRowCount(0);
    detailsTable_->hide();
    const int chosen = drawBox_->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(draws_.size())) {
        detailsText_->clear();
        return;
    }
    const std::string& issue = draws_[static_cast<std::size_t>(chosen)].issue;
    const PrizeRules rules = prizeRulesFor(issue);
    const std::map<std::string, DrawDetails> kept = DrawDetailsStore(folder_).load();
    const auto found = kept.find(issue);
    // Kept details without the whole prize list are no details.
    if (found == kept.end() || !prizesPublished(rules, found->second)) {
        detailsText_->setText(fromUtf8(withoutDetailsText(rules, issue)));
        return;
    }
    const DrawDetails& details = found->second;
    std::string shown =
        fill(text::drawDetailsLine,
             {issue, details.date.empty() ? std::string(text::notPublished) : details.date,
              publishedYuan(details.poolBefore), publishedYuan(details.poolAfter),
              publishedYuan(details.sales)});
    shown += text::paidAsPublished;
    detailsText_->setText(fromUtf8(shown));
    detailsTable_->setRowCount(static_cast<int>(details.tiers.size()));
    detailsTable_->setVisible(!details.tiers.empty());
    for (int r = 0; r < static_cast<int>(details.tiers.size()); ++r) {
        const TierPayout& tier = details.tiers[static_cast<std::size_t>(r)];
        const std::string_view name = tierName(tier.tier);
        detailsTable_->setItem(
            r, 0, item(fromUtf8(tier.addOn ? fill(text::addOnName, {name}) : std::string(name))));
        detailsTable_->setItem(r, 1, item(QString::number(tier.winners)));
        detailsTable_->setItem(
            r, 2, item(tier.prizePerBet ? yuanText(*tier.prizePerBet) : QStringLiteral("—")));
    }
}

void TicketWindow::refuse(std::string_view message) {
    messages_.showMessage(std::string(message), std::string(text::refusedCaption),
                          MessageIcon::Stop, MessageButtons::Ok);
}

std::vector<std::string> TicketWindow::enteredTickets() {
    const QStringList entered = input_->toPlainText().split(u'\n');
    std::vector<std::string> tickets;
    int number = 0;
    for (const QString& line : entered) {
        if (line.trimmed().isEmpty())
            continue;
        ++number;
        const std::string typed = toUtf8(line.trimmed());
        TicketRead read = readTicket(typed);
        if (!read.ok()) {
            refuse(fill(text::ticketRefused, {number, typed, ticketProblemText(read)}) + "\n" +
                   std::string(text::ticketsNotStored));
            return {};
        }
        read.ticket.additional = read.ticket.additional || additional_->isChecked();
        tickets.push_back(ticketText(read.ticket));
    }
    if (tickets.empty())
        refuse(fill(text::ticketRefused, {1, "", text::ticketEmpty}));
    return tickets;
}

bool TicketWindow::storeBook(const BookChange& change) {
    // The list shows the book as it now is, another copy's changes too.
    lines_ = change.lines;
    showBook();
    switch (change.outcome) {
    case BookChangeOutcome::Written:
        return true;
    case BookChangeOutcome::Gone:
        refuse(text::ticketBookChangedMeanwhile);
        return false;
    case BookChangeOutcome::Unreadable:
        refuse(text::ticketBookUnreadable);
        return false;
    case BookChangeOutcome::NotWritten:
        refuse(text::ticketBookNotSaved);
        return false;
    }
    return false;
}

void TicketWindow::addTickets() {
    const std::vector<std::string> tickets = enteredTickets();
    if (tickets.empty())
        return;
    if (storeBook(addToTicketBook(folder_, tickets))) {
        input_->clear();
        additional_->setChecked(false);
        list_->setCurrentRow(-1);
    }
}

void TicketWindow::replaceTicket() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const std::vector<std::string> tickets = enteredTickets();
    if (tickets.empty())
        return;
    const BookChange change =
        replaceInTicketBook(folder_, bookLineAt(lines_, std::size_t(row)), tickets);
    if (storeBook(change))
        list_->setCurrentRow(int(change.row));
}

void TicketWindow::removeTicket() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    // The ticket asked about is the one deleted, wherever it now stands.
    const BookLine chosen = bookLineAt(lines_, std::size_t(row));
    if (messages_.showMessage(std::string(text::confirmDelete), std::string(text::attentionCaption),
                              MessageIcon::Question, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    storeBook(removeFromTicketBook(folder_, chosen));
}

void TicketWindow::showBook() {
    const QSignalBlocker quiet(list_);
    list_->clear();
    int number = 0;
    for (const std::string& line : lines_) {
        ++number;
        const TicketRead read = readTicket(line);
        if (read.ok())
            list_->addItem(fromUtf8(fill(text::ticketListLine,
                                         {number, kindName(read.ticket.kind()), read.ticket.bets(),
                                          read.ticket.costYuan(), ticketText(read.ticket)})));
        else
            // A line edited by hand that is no ticket is kept as it is.
            list_->addItem(fromUtf8(
                fill(text::ticketListUnreadable, {number, ticketProblemText(read), line})));
    }
    selectionChanged();
}

void TicketWindow::selectionChanged() {
    const int row = list_->currentRow();
    const bool chosen = row >= 0 && row < static_cast<int>(lines_.size());
    replaceButton_->setEnabled(bookReadable_ && chosen);
    removeButton_->setEnabled(bookReadable_ && chosen);
    if (!chosen)
        return;
    // The chosen ticket goes to the entry box to be edited; 追加 to its box.
    TicketRead read = readTicket(lines_[static_cast<std::size_t>(row)]);
    if (read.ok()) {
        additional_->setChecked(read.ticket.additional);
        read.ticket.additional = false;
        input_->setPlainText(fromUtf8(ticketText(read.ticket)));
    } else {
        additional_->setChecked(false);
        input_->setPlainText(fromUtf8(lines_[static_cast<std::size_t>(row)]));
    }
}

void TicketWindow::checkTickets() {
    const int chosen = drawBox_->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(draws_.size()))
        return;
    const bool everyDraw = fromDraw_->isChecked();
    // From the chosen draw to the newest, oldest first; or the chosen one.
    const auto first = draws_.rend() - chosen - 1;
    const std::vector<DrawRecord> draws(first, everyDraw ? draws_.rend() : first + 1);
    const TicketCheck check =
        dlt::checkTickets(lines_, draws, DrawDetailsStore(folder_).load(), everyDraw, kMostRows);
    showRows(check.rows);
    total_->setText(fromUtf8(totalText(check, everyDraw)));
}

void TicketWindow::showRows(const std::vector<TicketCheckRow>& rows) {
    const int pool = poolBox_->currentIndex();
    results_->setUpdatesEnabled(false);
    results_->clearSpans();
    // No cell of the last check stays behind.
    results_->setRowCount(0);
    results_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TicketCheckRow& row = rows[static_cast<std::size_t>(r)];
        const QStringList cells = rowTexts(row, pool);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            results_->setItem(r, c, item(cells[c]));
        if (row.kind == TicketCheckRow::Kind::UnknownRules)
            results_->setSpan(r, kTicket, 1, kColumns - kTicket);
    }
    results_->setUpdatesEnabled(true);
}

std::string TicketWindow::totalText(const TicketCheck& check, bool everyDraw) const {
    const int pool = poolBox_->currentIndex();
    const auto& fixed = check.fixedYuan;
    const std::string prizes =
        check.poolMatters && pool == kBothPools
            ? fill(text::yuanByPool,
                   {fixed[0], poolName(PrizePool::Below), fixed[1], poolName(PrizePool::AtOrAbove)})
            : fill(text::yuanAmount, {fixed[check.poolMatters && pool == kPoolAtOrAbove ? 1 : 0]});
    const int undetailedDraws = check.checkedDraws - check.detailedDraws;
    const std::string paidYuan = toUtf8(yuanText(check.paidFen));
    const int draws = check.checkedDraws;
    std::string total =
        check.detailedDraws == 0
            ? fill(text::ticketTotal, {draws, check.tickets, check.costYuan, prizes})
        : undetailedDraws == 0
            ? fill(text::ticketTotalPaid, {draws, check.tickets, check.costYuan, paidYuan})
            : fill(text::ticketTotalSomePaid,
                   {draws, check.tickets, check.costYuan, check.detailedDraws, paidYuan,
                    undetailedDraws, prizes});
    if (check.floatingBets > 0)
        total += fill(text::ticketFloating, {check.floatingBets});
    if (undetailedDraws > 0)
        total += everyDraw ? fill(text::ticketDrawsWithoutDetails, {undetailedDraws})
                           : std::string(text::ticketNoDetails);
    if (check.unknownDraws > 0)
        total += fill(text::ticketUnknownRules, {check.unknownDraws, kFirstKnownIssue});
    if (check.unreadableLines > 0)
        total += fill(text::ticketUnreadableLines, {check.unreadableLines});
    if (check.rowsCut)
        total += fill(text::ticketRowsCut, {kMostRows});
    return total;
}

} // namespace dlt::gui
