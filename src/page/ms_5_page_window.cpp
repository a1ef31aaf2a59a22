/*
 * Builds the device page from its skin inside the main window and turns control notifications into
 * edits of the selected profile. notify passes an event to its handler, which has a rule function
 * change the stored record under the profile lock; the PageEdit that comes back is carried out
 * after the lock is released, on the controls and as an apply request, at once or delayed.
 * bindControls has to run before the calls that fill or change controls. Sections that start
 * folded are built when applyChanges first shows them. What is visible follows the connections in
 * mode_ and the profile's light mode.
 */
#include "page/ms_5_page_window.h"

#include <QLayout>

#include <cstdio>
#include <memory>

#include "common/digit_filters.h"
#include "page/macro_bindings_sync.h"
#include "page/page_clicks.h"
#include "page/page_fill_window.h"
#include "page/page_values.h"
#include "page/settings_access.h"
#include "profiles/profile_operations.h"
#include "profiles/shared_profiles.h"
#include "protocol/connection_mode.h"
#include "ui/menu_wnd.h"
#include "ui/notification.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"
#include "ui/skin_loader.h"
#include "ui/window_impl_base.h"
#include "page/control_number.h"

namespace kestrova {

namespace {

constexpr const char* kConnectionBadges[] = {"ms_5_wired", "ms_5_wireless", "ms_5_wireless_4k", "ms_5_wireless_4k_b",
                                             "ms_5_BLE"};

// Lets the focus, Enter and text handlers pass over edit fields that hold no DPI value.
bool isDpiEdit(std::string_view name) { return controlNumber(name, "ms_5_edit_dpi_", 8).has_value(); }

// The controls the page works with; a skin that lacks one is reported once at start-up.
std::vector<std::string> pageControlNames()
{
    // A control that the code starts to use belongs in this list too; otherwise a skin without it
    // passes the check in bindControls.
    std::vector<std::string> names{
        "ms_5_btn_macro", "ms_5_list_profile", "ms_5_profile_add_btn", "ms_5_profile_delete_btn",
        "ms_5_profile_rename_btn", "ms_5_profile_import_btn", "ms_5_profile_export_btn", "ms_5_profile_reset_btn",
        "ms_5_wired", "ms_5_wireless", "ms_5_wireless_4k", "ms_5_wireless_4k_b", "ms_5_BLE", "ms_5_check_button", "ms_5_check_profile",
        "ms_5_check_power", "ms_5_check_dpi", "ms_5_check_light", "ms_5_check_prate", "ms_5_check_mouse_attribute",
        "ms_5_check_power_setting", "ms_5_check_lift_of_distance", "ms_5_check_key_debounce", "ms_5_hor_button",
        "ms_5_ver_profile", "ms_5_ver_power", "ms_5_ver_dpi", "ms_5_ver_light", "ms_5_ver_prate", "ms_5_ver_prate_hs",
        "ms_5_ver_mouse_attribute", "ms_5_ver_power_setting", "ms_5_hor_lift_of_distance", "ms_5_hor_key_debounce",
        "ms_5_hor_ripple_control", "ms_5_hor_angle_snap", "ms_5_hor_motion_sync", "ms_5_ver_setting",
        "ms_5_btn_apply_dpi", "ms_5_btn_reset_dpi", "ms_5_combo_light", "ms_5_ver_brightness",
        "ms_5_slider_brightness", "ms_5_label_brightness", "ms_5_ver_breathspeed", "ms_5_slider_breathspeed",
        "ms_5_label_breathspeed", "ms_5_hor_light_color",
        "ms_5_btn_light_color", "ms_5_btn_mouse_attribute", "ms_5_slider_light_off", "ms_5_label_light_off",
        "ms_5_slider_sleep_timer", "ms_5_label_sleep_timer", "ms_5_check_movemode", "ms_5_slider_key_debounce",
        "ms_5_label_key_debounce", "ms_5_apply_btn", "ms_5_btn_reset", "ms_5_progress_power", "ms_5_label_power",
        "ms_5_label_prate", "ms_5_low_power_label", "ms_5_sleep_label", "apply_ring", "query_ring"};
    for (int n = 1; n <= 18; ++n)
        names.push_back(numbered("ms_5_btn_key_", n));
    for (int n = 1; n <= 8; ++n)
        for (const char* prefix : {"ms_5_slider_dpi_", "ms_5_label_dpi_", "ms_5_option_dpi_step_",
                                   "ms_5_btn_dpi_color_", "ms_5_edit_dpi_", "ms_5_check_dpi_cycle_"})
            names.push_back(numbered(prefix, n));
    for (int n = 1; n <= 4; ++n)
        names.push_back(numbered("ms_5_btn_prate_", n));
    for (int n = 1; n <= 7; ++n)
        names.push_back(numbered("ms_5_btn_prate_hs_", n));
    for (int n = 1; n <= 2; ++n)
        for (const char* prefix : {"ms_5_option_lift_of_distance_", "ms_5_option_ripple_control_",
                                   "ms_5_option_angle_snap_", "ms_5_option_motion_sync_"})
            names.push_back(numbered(prefix, n));
    return names;
}

// Takes out what the main skin showed in the container until the page was there.
void clearContainer(QWidget& container, const QList<QWidget*>& shownBefore)
{
    // The unique_ptr deletes the widget at the end of the loop step, and Qt then takes it out of
    // its parent.
    for (QWidget* child : shownBefore)
        std::unique_ptr<QWidget> gone(child);
    // Deleting a widget removes its layout item as well, so this takes out the rest, such as
    // spacers. takeAt hands over ownership, hence the unique_ptr. The layout itself stays for the
    // page.
    if (QLayout* layout = container.layout())
        while (QLayoutItem* item = layout->takeAt(0))
            std::unique_ptr<QLayoutItem> gone(item);
}

} // namespace

CMS_5_Page::CMS_5_Page(ui::WindowImplBase& window, SharedProfiles& profiles, const ConnectionMode& mode,
                       MacroList& macros)
    : window_(window),
      profiles_(profiles),
      mode_(mode),
      macros_(macros),
      dialogs_(defaultPageDialogs(window))
{
    // The window receives the messages and timers until another target is set.
    setMessageTarget(window);
}

// deferredApply_ and settingsScroll_ are given their target when they are constructed, so a new
// target means building both anew. Since the constructor calls this, both hold a value from the
// start and the other methods use them without a check.
void CMS_5_Page::setMessageTarget(MessageTarget& target)
{
    target_ = &target;
    deferredApply_.emplace(target);
    settingsScroll_.emplace(target);
}

// Defined here, where ui/menu_wnd.h is included, because destroying buttonMenu_ needs the complete
// menu type.
CMS_5_Page::~CMS_5_Page() = default;

// Loads the page, clears the container, wires the page and then checks its controls. Once the page
// is wired bound_ stays set, so a repeated call returns success without loading or checking again.
ui::UiStatus CMS_5_Page::bindControls()
{
    if (bound_)
        return {};
    ui::PaintManager& pm = window_.paintManager();
    QWidget* container = pm.findControl(kDevicePageContainer).widget();
    if (!container)
        return ui::UiStatus::failure(QStringLiteral("the main skin has no \"%1\"").arg(QLatin1String(kDevicePageContainer)));
    // Built inside its container, so that the page takes the window's style once.
    const QList<QWidget*> shownBefore = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The sections that start folded are not built before they first open.
    QStringList later;
    for (const std::string_view body : sectionBodies())
        later.append(QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
    // The old children were listed before this call because the page is created as a child of the
    // same container; listed afterwards, it would be deleted along with them.
    ui::LoadedSkin skin = window_.resources().skins().load(QLatin1String(kDevicePageSkin), container, later);
    // clearContainer has not run yet, so after a failed load the container still has what the main
    // skin put there.
    if (!skin.status)
        return skin.status;
    laterParts_ = std::move(skin.later);
    clearContainer(*container, shownBefore);
    // The page is added through a layout, so a container that came without one gets it here, with
    // no margins.
    if (!container->layout())
        ui::makeChildWidget<QVBoxLayout>(container)->setContentsMargins(0, 0, 0, 0);
    // The container is the page's Qt parent and deletes it, so the unique_ptr has to give it up.
    QWidget* page = skin.root.release();
    container->layout()->addWidget(page);
    pm.wire(page);
    bound_ = true;
    columns_ = SettingsColumns::attach(*page);

    profileList_ = pm.find<ui::List>("ms_5_list_profile");
    settingsColumn_ = pm.find<ui::Container>(kSettingsColumn);
    // A badge says that its connection is up; the connection handling shows it when one comes.
    for (const char* badge : kConnectionBadges)
        pm.findControl(badge).setVisible(false);
    // Likewise the read-only hint, shown while a 4 kHz receiver is the only link. It is not
    // among the required controls: a skin without it still disables the settings.
    pm.findControl(kReadOnlyHint).setVisible(false);
    // A button that could open nothing is left out: this desktop has no mouse settings we know.
    mouseSettings_ = mouseSettingsCommands(qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString());
    pm.findControl("ms_5_btn_mouse_attribute").setVisible(!mouseSettings_.empty());
    // A control inside a section that is not built yet cannot be found in the manager, so
    // laterParts_ is asked before it counts as missing. The names are gathered first, so that one
    // failure lists them together.
    QStringList missing;
    for (const std::string& name : pageControlNames())
        if (!pm.findControl(name) && !laterParts_.inSkin(QString::fromStdString(name)))
            missing.append(QString::fromStdString(name));
    if (!missing.isEmpty())
        return ui::UiStatus::failure(QStringLiteral("the device page skin lacks %1").arg(missing.join(u", ")));
    return {};
}

// The rows are cleared and read again from the profiles, so a second call does not double them.
// Selecting with Notify::No keeps onItemSelect from treating the initial entry as a choice by the
// user.
void CMS_5_Page::startPage()
{
    const std::vector<std::u16string> names = profileNames(profiles_);
    profileList_.removeAll();
    for (const std::u16string& name : names)
        profileList_.addLabelRow(QString::fromStdU16String(name), kProfileEntryHeight);
    if (const std::optional<std::size_t> entry = listSelection_.start(profiles_))
        profileList_.select(static_cast<int>(*entry), ui::Notify::No);
}

// Sections are noted by their header's name and not by position, so restoreLayout can look each
// one up and pass over a header that is missing or hidden.
PageLayout CMS_5_Page::layout() const
{
    PageLayout layout;
    ui::PaintManager& pm = window_.paintManager();
    for (const std::string_view header : sectionHeaders())
        layout.sections.emplace_back(header, pm.find<ui::CheckBox>(std::string(header)).isChecked());
    layout.settingsScroll = settingsColumn_.scrollPosition();
    layout.profileListScroll = ui::Container(profileList_).scrollPosition();
    return layout;
}

void CMS_5_Page::restoreLayout(const PageLayout& layout)
{
    ui::PaintManager& pm = window_.paintManager();
    // The connections are taken as they are now, not as they were when the layout was noted,
    // because they influence which section a header opens.
    const PageConnections connections = PageConnections::from(mode_);
    for (const auto& [header, open] : layout.sections) {
        ui::CheckBox box = pm.find<ui::CheckBox>(header);
        // A header the connections took away meanwhile stays as they left it.
        if (!box || box.widget()->isHidden() || box.isChecked() == open)
            continue;
        // Without a notification onCheckClick does not run. The section's change is applied
        // directly instead, and the scroll that a click may start is left out.
        box.setChecked(open, ui::Notify::No);
        if (const SectionToggle toggle = sectionToggle(header, open, connections); toggle.section)
            applyChanges({*toggle.section});
    }
    // Scrolling comes last, because opening or folding a section changes how far the column can
    // scroll.
    settingsColumn_.scrollTo(layout.settingsScroll);
    ui::Container(profileList_).scrollTo(layout.profileListScroll);
}

void CMS_5_Page::flushDeferredApply() { deferredApply_->flush(); }

void CMS_5_Page::notify(const ui::Notification& n)
{
    switch (n.kind) {
    case ControlEvent::Click: onClick(n.sender); break;
    case ControlEvent::SelectChanged: onSelectChanged(n); break;
    case ControlEvent::ItemSelect: onItemSelect(n); break;
    case ControlEvent::CheckClick: onCheckClick(n); break;
    case ControlEvent::ValueChanged: onValueChanged(n); break;
    // Enter and the loss of focus share a handler, which tells them apart by n.kind.
    case ControlEvent::KillFocus:
    case ControlEvent::Return: onKillFocus(n); break;
    case ControlEvent::TextChanged: onTextChanged(n); break;
    default: break; // focus entering, the pointer, colours and timers are not the page's
    }
}

// Gives a copy made under the lock, so that callers can fill controls without holding it. The
// result is null when there is no profile, and callers have to check for that.
std::unique_ptr<ProfileConfig> CMS_5_Page::selectedRecord() const
{
    return profiles_.withLock([](ProfileStore& store, ProfileConfig&) -> std::unique_ptr<ProfileConfig> {
        if (store.profileCount() == 0)
            return nullptr;
        return std::make_unique<ProfileConfig>(store.selectedRecord());
    });
}

// Visibility comes first because showing a section may build it; the fill that follows then covers
// its controls too.
void CMS_5_Page::refreshView()
{
    updateModeVisibility();
    if (const std::unique_ptr<ProfileConfig> record = selectedRecord())
        fillPageControls(window_.paintManager(), *record, window_.resources(), *layout_);
}

void CMS_5_Page::buildLaterPart(std::string_view name)
{
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // A name that laterParts_ does not hold, such as that of an ordinary control, ends here, so
    // applyChanges can call this for whatever it shows.
    if (!laterParts_.contains(wanted))
        return;
    const std::optional<ui::SkinPart> part = laterParts_.take(wanted);
    ui::PaintManager& pm = window_.paintManager();
    // A part that could not be taken gives an empty BuiltPart, which ends in the failure branch
    // below; past that branch part can be dereferenced.
    const ui::BuiltPart built = part ? window_.resources().skins().buildPart(*part, *pm.root()) : ui::BuiltPart{};
    if (!built.status || !built.widget) {
        std::fprintf(stderr, "kestrova: the device page's \"%s\" cannot be built: %s\n", qUtf8Printable(wanted),
                     qUtf8Printable(built.status.error()));
        return;
    }
    pm.wire(built.widget);
    // Earlier fills could not reach these controls because they did not exist, so the page is
    // filled again from the selected profile.
    if (const std::unique_ptr<ProfileConfig> record = selectedRecord())
        fillPageControls(pm, *record, window_.resources(), *layout_);
    // Called last, so that the receiver finds the new controls wired and, if there is a profile,
    // filled.
    if (partBuilt_) {
        std::vector<std::string> controls;
        for (const QString& control : part->controls)
            controls.push_back(control.toStdString());
        partBuilt_(controls);
    }
}

// Nothing but the mode's number leaves the lock. applyChanges must run outside it, since showing a
// section can build it, and buildLaterPart takes the lock again through selectedRecord.
void CMS_5_Page::updateLightingSections()
{
    const std::optional<int> mode = profiles_.withLock([](ProfileStore& store, ProfileConfig&) -> std::optional<int> {
        if (store.profileCount() == 0)
            return std::nullopt;
        return store.selectedRecord().lightMode;
    });
    if (mode)
        applyChanges(lightingSections(*mode));
}

// The lighting changes are applied before those of the connections, so the connections have the
// last word where both name the same control.
void CMS_5_Page::updateModeVisibility()
{
    updateLightingSections();
    applyChanges(modeVisibility(PageConnections::from(mode_)));
}

// The changes run in the order given, so a later one overrides an earlier one for the same
// control.
void CMS_5_Page::applyChanges(const std::vector<ControlChange>& changes)
{
    ui::PaintManager& pm = window_.paintManager();
    for (const ControlChange& change : changes) {
        switch (change.step) {
        // Unchecked silently, so that a header folded by the code does not come back through
        // onCheckClick as a click.
        case ControlStep::Uncheck: pm.find<ui::CheckBox>(change.name).setChecked(false, ui::Notify::No); break;
        // A section that is not built yet has no control to show, so it is built first.
        case ControlStep::Show:
            buildLaterPart(change.name);
            pm.findControl(change.name).setVisible(true);
            break;
        case ControlStep::Hide: pm.findControl(change.name).setVisible(false); break;
        case ControlStep::Enable: pm.findControl(change.name).setEnabled(true); break;
        case ControlStep::Disable: pm.findControl(change.name).setEnabled(false); break;
        }
    }
}

// An item whose name does not begin with "ms_5" is ignored. The others apply to the button that
// openButtonMenu kept in currentButton_.
void CMS_5_Page::onMenuCommand(std::string_view itemName)
{
    // The main window hands on the items of the assignment menu only.
    if (itemName.substr(0, 4) == "ms_5")
        assignButtonFunction(itemName);
}

// The two helpers say whether the timer was theirs, so an id that belongs to neither has no
// effect. The scroll that onCheckClick asked for happens here, when its timer fires.
void CMS_5_Page::onTimer(TimerId id)
{
    if (deferredApply_->onTimer(id))
        return;
    if (settingsScroll_->onTimer(id))
        settingsColumn_.scrollToEnd();
}

// edit works on the stored record itself while the lock is held. It should change the record and
// describe everything else in its PageEdit, because carryOut takes the lock again for some of its
// steps. Without a profile edit is not called.
PageEdit CMS_5_Page::editSelected(const std::function<PageEdit(ProfileConfig&)>& edit)
{
    return profiles_.withLock([&](ProfileStore& store, ProfileConfig&) {
        if (store.profileCount() == 0)
            return PageEdit{};
        return edit(store.selectedRecord());
    });
}

// Single texts and the slider are set first, then whole sections or the view are brought up to
// date, and the apply request comes last.
void CMS_5_Page::carryOut(const PageEdit& edit)
{
    if (!edit.handled)
        return;
    ui::PaintManager& pm = window_.paintManager();
    for (const ControlText& text : pageEditTexts(edit, window_.resources())) {
        ui::Control control = pm.findControl(text.name);
        // What is set here is finished text and not a resource's name, so the flag is cleared
        // before the text is set.
        control.setResourceText(false);
        control.setText(text.text);
    }
    if (edit.slider)
        pm.find<ui::Slider>(edit.slider->name).setValue(edit.slider->value);
    if (edit.lightingSections)
        updateLightingSections();
    if (edit.refreshView)
        refreshView();
    // A deferred apply restarts its delay, so a slider being dragged does not request an apply for
    // each step.
    if (edit.apply == ApplyRequest::Now)
        requestApply(*target_);
    else if (edit.apply == ApplyRequest::Deferred)
        deferredApply_->restart(edit.delayMs);
}

// pageClick turns the control's name into a command, with a number for the numbered controls. A
// name it does not know is ignored.
void CMS_5_Page::onClick(const std::string& sender)
{
    const std::optional<PageClickEvent> event = pageClick(sender);
    if (!event)
        return;
    switch (event->click) {
    case PageClick::AddProfile: addProfile(); break;
    case PageClick::DeleteProfile: deleteProfile(); break;
    case PageClick::RenameProfile: renameProfile(); break;
    case PageClick::ImportProfile: importProfile(); break;
    case PageClick::ExportProfile: exportProfile(); break;
    case PageClick::Apply: requestApply(*target_); break;
    case PageClick::ResetDpi: carryOut(editSelected([](ProfileConfig& r) { return applyDpiReset(r); })); break;
    case PageClick::MouseSettings: openMouseSettings(); break;
    case PageClick::RestoreProfile: restoreProfile(); break;
    case PageClick::MacroEditor: openMacroEditor(); break;
    case PageClick::BatteryHistory: target_->post(message::ShowBatteryView{}); break;
    case PageClick::LightColour: pickColour(0); break;
    case PageClick::StageColour: pickColour(event->number); break;
    // The skin's buttons count from 1 and openButtonMenu counts from 0, so a click on button 3
    // passes 2.
    case PageClick::ButtonMenu: openButtonMenu(static_cast<std::size_t>(event->number - 1)); break;
    }
}

void CMS_5_Page::onSelectChanged(const ui::Notification& n)
{
    // Only the option that became selected carries the choice.
    if (!n.on())
        return;
    carryOut(editSelected([&](ProfileConfig& r) { return applyOptionSelected(n.sender, r); }));
}

void CMS_5_Page::onItemSelect(const ui::Notification& n)
{
    // The profile list changes which profile is selected, while an item of another list is a value
    // stored in the selected profile, so the two take separate paths.
    if (n.sender == "ms_5_list_profile") {
        const ProfileOperationResult result = profileListItemSelected(listSelection_, profiles_, n.item().index);
        carryOut(result);
        // Selections made by the code use Notify::No and do not arrive here, so the event stands
        // for a choice by the user.
        if (result.done && events_.chosenByHand)
            events_.chosenByHand();
        return;
    }
    const int item = n.item().index;
    carryOut(editSelected([&](ProfileConfig& r) { return applyItemSelected(n.sender, item, r); }));
}

// Section headers are tried first, then the stage cycle boxes, then the move mode box; the first
// rule that handles the sender ends the search.
void CMS_5_Page::onCheckClick(const ui::Notification& n)
{
    const bool checked = n.on();
    const SectionToggle toggle = sectionToggle(n.sender, checked, PageConnections::from(mode_));
    if (toggle.handled) {
        if (toggle.section)
            applyChanges({*toggle.section});
        if (toggle.scroll)
            settingsScroll_->start();
        // A header changes what is shown and not the profile, so no edit and no apply follow.
        return;
    }
    carryOut(editSelected([&](ProfileConfig& r) {
        const PageEdit cycle = applyStageCycleCheck(n.sender, checked, r);
        return cycle.handled ? cycle : applyMoveModeCheck(n.sender, checked, r);
    }));
}

void CMS_5_Page::onValueChanged(const ui::Notification& n)
{
    const int value = n.value();
    carryOut(editSelected([&](ProfileConfig& r) { return applySliderValue(n.sender, value, r); }));
}

void CMS_5_Page::onKillFocus(const ui::Notification& n)
{
    if (!isDpiEdit(n.sender))
        return;
    // Read before editSelected takes the lock, so the edit itself works on plain text and does not
    // touch the control.
    const std::u16string text = n.control.text().toStdU16String();
    carryOut(editSelected([&](ProfileConfig& r) { return applyDpiEdit(n.sender, text, r); }));
    // Enter confirms the value typed, as the DPI apply button does; leaving the field keeps it
    // for that button like a slider's move.
    if (n.kind == ControlEvent::Return && target_)
        requestApply(*target_);
}

void CMS_5_Page::onTextChanged(const ui::Notification& n)
{
    if (!isDpiEdit(n.sender))
        return;
    const FilteredText filtered = DigitsOnlyFilter(n.control.text().toStdU16String());
    // The text is written back only when the filter changed it; otherwise the caret would jump to
    // the end while the user types in the middle.
    if (!filtered.changed)
        return;
    ui::Edit edit(n.control);
    edit.setText(filtered.text);
    edit.moveCaretToEnd();
}

} // namespace kestrova
