#pragma once

#include "engine/safety/ProtectedFolders.h"
#include "engine/safety/SafetyPolicyProtocol.h"

#include <QList>
#include <optional>

// The standard policy: inside the home folder (wherever it lives, so that
// homes under /var are judged by the home rules), outside the protected
// personal folders (but for the one a category's row opens to it), no
// blocked names or extensions, and existing. With custom
// allowed roots, those roots replace the folder rules. A home folder or root
// that resolves to "/" admits nothing. Every decision is made on the
// canonical path (links resolved).
//
// The protected folders are read once, when the policy is built: a policy
// is made for one run (a scan, a clean) and judges that run's candidates
// against the folders as they were when the run began.
class SafetyPolicy : public SafetyPolicyProtocol {
public:
    // Keeps the canonical forms of `homeDirectory`, of each custom root and,
    // without custom roots, of the home folder's protected folders.
    explicit SafetyPolicy(const FilePath& homeDirectory,
                          const std::optional<QList<FilePath>>& customAllowedRoots = std::nullopt);

    const FilePath& homeDirectory() const { return homeDirectory_; }
    const std::optional<QList<FilePath>>& customAllowedRoots() const { return customAllowedRoots_; }
    const ProtectedFolders& protectedFolders() const { return protectedFolders_; }

    bool mayRecommend(const FilePath& url, CleanCategory category) const override;
    bool mayRecommendListedFile(const FilePath& canonicalFolder, QByteArrayView name,
                                CleanCategory category) const override;
    bool mayClean(const CleanItem& item) const override;

private:
    bool mayRecommendCanonical(const FilePath& path, CleanCategory category) const;
    // Every test but existence, on a canonical path.
    bool admitsCanonical(const FilePath& path, CleanCategory category) const;
    bool passesFolderRules(const FilePath& canonicalPath, CleanCategory category) const;

    FilePath homeDirectory_;
    std::optional<QList<FilePath>> customAllowedRoots_;
    ProtectedFolders protectedFolders_;
};
