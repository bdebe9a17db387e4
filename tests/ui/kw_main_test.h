// The main window: its controls and states, and checks run through it.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

// Declares tests of a window as private slots, which Qt Test finds through the meta-object and
// runs in the order declared here. A slot ending in `_data` is not run as a test: it fills the
// rows for the slot of the same name without that ending, which then runs once per row. The pair
// is joined by name alone, so both must be renamed together.
class KwMainTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test, and again before each row of a test that has a `_data`
    // slot.
    void init();
    void controls_have_their_captions_defaults_and_places();
    void bottom_panel_keeps_its_height_when_resized();
    void tab_order_runs_through_the_settings_row();
    void starts_on_the_all_page_with_the_current_folder();
    void enter_presses_the_focused_start_button_data();
    void enter_presses_the_focused_start_button();
    void check_fills_the_lists_and_ends_with_finished();
    void checking_look_seen_from_inside_a_check();
    void disabled_commands_do_nothing_when_reached_during_a_check();
    void end_message_shows_in_the_checking_look_only_for_btnStart();
    void every_list_shows_its_newest_line_when_its_page_is_shown();
    void stop_click_during_a_check_interrupts_it_and_keeps_the_lines();
    void results_keep_the_scan_order_whatever_the_workers();
    void two_checks_in_a_row_append();
    void new_clears_all_three_lists_and_keeps_the_page();
    void error_inside_the_check_restores_idle_and_reaches_the_error_handler_data();
    void error_inside_the_check_restores_idle_and_reaches_the_error_handler();
    void idle_look_comes_back_when_the_views_fail_to_catch_up();
    void exit_and_the_close_box_close_the_window_when_idle();
    void closing_during_a_check_abandons_the_archive_and_closes();
    void status_bar_shows_progress_totals_and_the_ng_reason();
    void status_bar_counts_the_folders_that_could_not_be_read();
    void archive_that_could_not_be_opened_is_in_all_only_and_says_why();
    void folder_chooser_data();
    void folder_chooser();
};

}  // namespace kestrow::ui::test
