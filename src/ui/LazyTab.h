#pragma once

#include "TabPage.h"

#include <QVBoxLayout>
#include <functional>

// Stands in the tab widget for a page that is built when it is first shown.
class LazyTab : public TabPage {
    Q_OBJECT
public:
    using Factory = std::function<TabPage*(QWidget* parent)>;
    LazyTab(const QString& name, Factory make, QWidget* parent = nullptr)
        : TabPage(parent), make_(std::move(make)) {
        setObjectName(name);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
    }

    TabPage* realize() {
        if (!page_) {
            page_ = make_(this);
            layout()->addWidget(page_);
        }
        return page_;
    }

protected:
    void load() override { realize()->activate(); }

private:
    Factory make_;
    TabPage* page_ = nullptr;
};
