#pragma once
// The vocabulary a skin (.ui file) uses beyond Qt's own: dynamic properties that the skin author
// sets in Designer ("Add dynamic property") and the class names of our own widgets.
//
//   virtualwnd  (string, on a container)  controls under it notify the handler registered under
//                                         that name instead of the window (the nearest one wins)
//   textkey     (string)  the control's text is this language key; re-translated on a reload
//   tooltipkey  (string)  the tool tip is this language key
//   accessiblekey (string) the accessible name is this language key
//   itemkeys    (bool, on a combo box)    the item texts in the skin are language keys
//   titlekey    (string, on the skin root) the window title is this language key
//   group       (string, on a checkable button or radio button) options of one group exclude
//                                         each other; a checkable button without one toggles
//   caption     (bool)    dragging this control moves the window (for skins with their own
//                                         title bar)
//   frameless   (bool, on the skin root)  the window has no decoration from the window manager
//   resizable   (bool, on the skin root)  the window is resized from its edges and corners (a
//                                         frameless one by strips of its own) and a double-click
//                                         on a caption maximises it or gives it its size back
//   widesize    (size, on the skin root)  the first size on a screen that holds it (the skin's own
//                                         size is the first size elsewhere)
//   default     (bool, on a push button)  Enter and keypad Enter anywhere in the dialog press it
//                                         (while it is enabled)
//
// Custom widget classes (declare them under <customwidgets> with <extends>QWidget</extends>):
//   ColorPalette   a hue, saturation and brightness picker (ColorPaletteWidget)
//   ProgressRing   a busy or progress ring (ProgressRingWidget)
//   MouseView      the mouse drawing with a callout per button (MouseViewWidget); properties
//                  "drawing" (the SVG file in the skin folder), "drawingsize" (its own units),
//                  "calloutname" (the callouts' name prefix), "clickable" (how many open a
//                  menu) and "callouts" (where each stands); its colours come from the sheet

namespace kestrova::ui::skin_property {

inline constexpr char kVirtualWindow[] = "virtualwnd";
inline constexpr char kTextKey[] = "textkey";
inline constexpr char kToolTipKey[] = "tooltipkey";
inline constexpr char kAccessibleKey[] = "accessiblekey";
inline constexpr char kItemKeys[] = "itemkeys";
inline constexpr char kTitleKey[] = "titlekey";
inline constexpr char kGroup[] = "group";
inline constexpr char kCaption[] = "caption";
inline constexpr char kFrameless[] = "frameless";
inline constexpr char kResizable[] = "resizable";
inline constexpr char kWideSize[] = "widesize";
inline constexpr char kDefaultButton[] = "default";

inline constexpr char kColorPaletteClass[] = "ColorPalette";
inline constexpr char kProgressRingClass[] = "ProgressRing";
inline constexpr char kMouseViewClass[] = "MouseView";
inline constexpr char kBatteryPlotClass[] = "BatteryPlot";

} // namespace kestrova::ui::skin_property
