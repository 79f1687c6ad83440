#pragma once

#include <QLayout>
#include <QList>

// A horizontal layout that lines its widgets up on their first text baseline
// (KVText::firstBaseline), the way a title and the caption, pill or button
// beside it should sit. Widgets whose baseline cannot be found are centred on
// the row. Items are packed from the leading edge at spacing(); a stretch takes
// the width left over (at least its minimum), pushing what follows to the
// trailing edge. When the row is too narrow, the first widget gives up width.
//
// Usage:
//   auto* row = new KVBaselineRow(parent);
//   row->setSpacing(0);
//   row->addWidget(title);
//   row->addStretch(8);
//   row->addWidget(trailing);
class KVBaselineRow : public QLayout {
    Q_OBJECT

public:
    explicit KVBaselineRow(QWidget* parent = nullptr);
    ~KVBaselineRow() override;

    // A flexible space at least `minimum` points wide.
    void addStretch(int minimum = 0);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placement {
        QList<QRect> frames; // one per item, relative to the row's top left
        QSize size;
    };
    Placement place(int width) const;
    bool isStretch(const QLayoutItem* item) const;

    QList<QLayoutItem*> items;
};
