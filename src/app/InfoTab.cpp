/*
 * Builds a page of captions and selectable values once, in the constructor, and leaves one line
 * open: the server link. That label starts empty and hidden; load() asks the stored callback for
 * its text and shows or hides it. The link therefore follows the callback's present answer, while
 * all the other values stay as they were when the page was built.
 */
#include "InfoTab.h"

#include "Glyphs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}
QLabel* value(const QString& name, const QString& text, const QString& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty colour sets no style sheet, so the label keeps its normal text colour; "blue" gives
    // "color: blue;".
    if (!color.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}
} // namespace

InfoTab::InfoTab(const VersionRecord& version, const QString& registerPlace,
                 std::function<QString()> serverLink, QWidget* parent)
    : TabPage(parent), serverLink_(std::move(serverLink)) {
    setObjectName(QStringLiteral("infoTab"));
    auto* group = new QGroupBox(QStringLiteral("O programu "), this);
    group->setObjectName(QStringLiteral("aboutGroup"));
    group->setFont(namedFont(QStringLiteral("Tahoma"), 15, true));
    group->setMinimumWidth(314); // wider when its values need it: they are never cut

    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(32, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    // A caption is placed with `row` and its value with `row++`, so the value must come second to
    // share the caption's row.
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Company: "), group), row, 0);
    grid->addWidget(value("companyLabel", version.companyName, {}, group), row++, 1);
    grid->addWidget(caption(QStringLiteral("E-mail:"), group), row, 0);
    grid->addWidget(value("emailLabel", kEmail, "blue", group), row++, 1);
    grid->addWidget(caption(QStringLiteral("Phone:"), group), row, 0);
    grid->addWidget(value("phoneLabel", kPhone, "teal", group), row++, 1);
    // The gap uses up a grid row without widgets: the contacts take rows 0 to 2, the gap row 3,
    // the product rows 4 and 5.
    grid->setRowMinimumHeight(row++, 12);
    grid->addWidget(caption(QStringLiteral("Product name:"), group), row, 0);
    grid->addWidget(value("productNameLabel", version.productName, {}, group), row++, 1);
    grid->addWidget(caption(QStringLiteral("Product version:"), group), row, 0);
    grid->addWidget(value("productVersionLabel", version.fileVersion, {}, group), row++, 1);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 40, 0, 0);
    lay->addWidget(group, 0, Qt::AlignHCenter | Qt::AlignTop);
    auto* place = new QLabel(QStringLiteral("Baza: ") + registerPlace, this);
    place->setObjectName(QStringLiteral("registerPlaceLabel"));
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addSpacing(12);
    lay->addWidget(place, 0, Qt::AlignHCenter);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("serverLinkLabel"));
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link_->setVisible(false);
    lay->addWidget(link_, 0, Qt::AlignHCenter);
    lay->addStretch();
}

void InfoTab::load() {
    // Calling an empty std::function throws, so a page built without the callback takes the empty
    // text and keeps the line hidden.
    const QString text = serverLink_ ? serverLink_() : QString();
    link_->setText(text);
    link_->setVisible(!text.isEmpty());
}
