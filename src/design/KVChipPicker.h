#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class KVChip;
class QHBoxLayout;

// The part of KVChipPicker that does not depend on the value type: a row of
// KVChip (spacing 6, centred vertically) of which at most one is selected,
// read as one container whose chips stay separately reachable: a group (named
// with setAccessibleName()) of radio buttons, the selected one checked.
class KVChipPickerBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipSpacing = 6;

    // The chip at `index` (for layout and tests), or nullptr.
    KVChip* chip(int index) const { return chips.value(index); }
    int chipCount() const { return static_cast<int>(chips.size()); }
    // The index of the selected chip, or -1 when no chip holds the selection.
    int selectedIndex() const;

protected:
    explicit KVChipPickerBase(QWidget* parent);

    void setTitles(const QStringList& titles);
    void showSelected(int index);
    virtual void chipClicked(int index) = 0;

private:
    QHBoxLayout* row;
    QList<KVChip*> chips;
};

// A row of single-choice chips over a value of type `Value` (compared with
// ==). The chip whose value equals the selection shows selected (none when no
// chip has that value). Clicking a chip makes its value the selection and calls
// onSelectionChange with it, also when it was selected already.
//
// Usage:
//   auto* sizes = new KVChipPicker<SizeFilter>({{SizeFilter::all, "All"}, {SizeFilter::over1GB, "> 1 GB"}},
//                                              SizeFilter::all);
//   sizes->onSelectionChange = [this](SizeFilter f) { ... };
template <typename Value>
class KVChipPicker : public KVChipPickerBase {
public:
    struct Chip {
        Value value;
        QString title;
    };

    KVChipPicker(std::vector<Chip> chips, Value selection, QWidget* parent = nullptr)
        : KVChipPickerBase(parent), selection_(std::move(selection))
    {
        setChips(std::move(chips));
    }

    void setChips(std::vector<Chip> chips)
    {
        chips_ = std::move(chips);
        QStringList titles;
        for (const Chip& chip : chips_)
            titles << chip.title;
        setTitles(titles);
        refresh();
    }

    void setSelection(Value selection)
    {
        selection_ = std::move(selection);
        refresh();
    }

    const Value& selection() const { return selection_; }
    const std::vector<Chip>& chips() const { return chips_; }

    // Called with the clicked chip's value.
    std::function<void(const Value&)> onSelectionChange;

protected:
    void chipClicked(int index) override
    {
        if (index < 0 || index >= static_cast<int>(chips_.size()))
            return;
        selection_ = chips_[static_cast<size_t>(index)].value;
        refresh();
        if (onSelectionChange)
            onSelectionChange(selection_);
    }

private:
    void refresh()
    {
        int selected = -1;
        for (size_t i = 0; i < chips_.size() && selected < 0; ++i)
            if (chips_[i].value == selection_)
                selected = static_cast<int>(i);
        showSelected(selected);
    }

    std::vector<Chip> chips_;
    Value selection_;
};
