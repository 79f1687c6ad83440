#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

// The accessible tree of a view as a screen reader walks it: every element
// below `root` that is not invisible, depth first, with its role, name,
// description and actions.
struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    QString description;
    QStringList actions;
};

inline void collectAccessible(QAccessibleInterface* node, std::vector<AccessibleNode>& nodes)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        QAccessibleActionInterface* actions = child->actionInterface();
        nodes.push_back(AccessibleNode{child->role(), child->text(QAccessible::Name),
                                       child->text(QAccessible::Description),
                                       actions ? actions->actionNames() : QStringList()});
        collectAccessible(child, nodes);
    }
}

inline std::vector<AccessibleNode> accessibleTree(QWidget* root)
{
    std::vector<AccessibleNode> nodes;
    if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(root))
        collectAccessible(top, nodes);
    return nodes;
}

// The names of the elements of `role`, in tree order.
inline QStringList accessibleNames(const std::vector<AccessibleNode>& nodes, QAccessible::Role role)
{
    QStringList names;
    for (const AccessibleNode& node : nodes) {
        if (node.role == role)
            names << node.name;
    }
    return names;
}

// Every element a person can act on has a name and a Press action.
inline ::testing::AssertionResult everyControlIsNamedAndPressable(const std::vector<AccessibleNode>& nodes)
{
    for (const AccessibleNode& node : nodes) {
        if (node.role != QAccessible::Button && node.role != QAccessible::ListItem)
            continue;
        if (node.name.trimmed().isEmpty())
            return ::testing::AssertionFailure() << "an unnamed control of role " << int(node.role);
        if (!node.actions.contains(QAccessibleActionInterface::pressAction()))
            return ::testing::AssertionFailure() << node.name.toStdString() << " has no Press action";
    }
    return ::testing::AssertionSuccess();
}

// The controls below `root` that Tab stops at but a screen reader cannot name
// (their class names), in no particular order: none is the rule.
inline QStringList unnamedFocusStops(QWidget* root)
{
    QStringList unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className());
    }
    return unnamed;
}

// What a screen reader is given for `widget`.
inline QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}
