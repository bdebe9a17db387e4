// One result list (ALL, OK or NG) as a Qt list model for its list view.
#pragma once

#include <QAbstractListModel>

#include "engine/result_lists.h"

namespace kestrow::ui {

// Rows appended to the result list are announced to the views in batches: at
// the next event dispatch, or when sync() is called. The model keeps no copy
// of the lines; a row is turned into text only when a view draws it.
class ResultListModel : public QAbstractListModel, private engine::ListObserver {
    Q_OBJECT
public:
    ResultListModel(engine::ResultLists& lists, engine::ListId list, QObject* parent = nullptr);
    ~ResultListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    // A list view asks for every row's index when it lays out its lines.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Announces every row appended since the last announcement.
    void sync();

    // While held, appended rows wait for sync(): a running check brings the
    // views up to date at its own pace, not at every event dispatch.
    void hold(bool held) { held_ = held; }

private:
    void appended(engine::ListId list, std::size_t index) override;
    void about_to_clear(engine::ListId list) override;
    void cleared(engine::ListId list) override;

    engine::ResultLists& lists_;
    engine::ListId list_;
    int shown_ = 0;             // rows the views know of
    bool sync_posted_ = false;  // a sync() is queued for the next event dispatch
    bool held_ = false;
};

}  // namespace kestrow::ui
