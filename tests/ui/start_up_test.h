// The command line, the auto-started check and dropped items.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

// Qt Test runs the private slots in the order declared and calls init before each test and each
// data row. A slot ending in _data fills the table for the slot named without that ending, so
// rename such pairs together.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void no_arguments_shows_the_current_folder_and_checks_nothing();
    void folder_argument_is_checked_once_on_the_first_activation_data();
    void folder_argument_is_checked_once_on_the_first_activation();
    void file_argument_is_checked_before_the_window_shows_data();
    void file_argument_is_checked_before_the_window_shows();
    void relative_file_when_the_current_folder_is_gone_is_not_found();
    void dropped_folders_and_file_are_checked_in_order_with_one_message();
    void stop_during_the_first_dropped_folder_skips_the_rest();
    void file_dropped_during_a_check_lands_among_its_lines();
    void only_local_files_can_be_dropped();
};

}  // namespace kestrow::ui::test
