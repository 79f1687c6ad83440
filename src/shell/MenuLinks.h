#pragma once

#include <QUrl>
#include <optional>

// The outside links the menus offer, each absent when not configured.
struct MenuLinks {
    std::optional<QUrl> websiteURL;
    std::optional<QUrl> supportURL;
    std::optional<QUrl> releasesURL;

    friend bool operator==(const MenuLinks&, const MenuLinks&) = default;
};
