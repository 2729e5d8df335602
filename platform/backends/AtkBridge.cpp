/*
 * Exposes the accessible tree to ATK as one GObject per node, made at a node's first mention and
 * kept in the bridge state's id map. Each object answers ATK's questions from its own copy of the
 * node, refreshed at most once per turn through HandOff::SendFromBus; clicks go through
 * PostFromBus. The objects live on the bridge's own thread, which owns GLib's default context and
 * runs its loop in Serve. Start spawns that thread, Notify queues tree events as idle sources that
 * Tell turns into ATK signals, and the destructor queues a quit and drops bus requests until the
 * thread has finished.
 */
#include "platform/backends/AtkBridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/HandOff.h"

namespace platform {
namespace {

// What the bridge's thread keeps. One bridge at a time: ATK's root and
// GLib's default context are the process's.
struct TBridgeState {
    // Set by Start; it is used only inside lambdas run through the hand-off, so calls on the tree
    // happen on the GUI thread.
    TAccessibleTree* tree = nullptr;
    // Set by the destructor on the GUI thread and read on the bridge's thread, so no new question
    // is sent once shutdown has begun.
    std::atomic<bool> stopping{false};
    // Set last by Serve, after every object is released; the destructor waits for it while
    // dropping bus requests.
    std::atomic<bool> finished{false};
    std::thread thread;
    // Below: the bridge's thread only.
    bool quit = false;
    // Moves at every turn of the loop and every event: a node read in the
    // same turn is not asked for again (a reader's walk asks each a dozen
    // things at once).
    std::uint64_t turn = 0;
    // Each entry holds one reference, released by Prune or at the end of Serve; Object hands it
    // out borrowed.
    std::unordered_map<TAccessibleId, AtkObject*> objects;
    // The node last told focused, so the next focus event can clear FOCUSED from it first; Prune
    // resets it when that node goes.
    TAccessibleId focused = kNoAccessible;
};
// Non-null only between Start and the destructor, which is what Root checks.
TBridgeState* bridge = nullptr;

// ---------------------------------------------------------------- the objects

struct LirvaneAccessible {
    // Must come first so that the casts in Self and ATK_OBJECT point at the same memory.
    AtkObject parent;
    TAccessibleId id;
    // Owned: allocated in lirvane_accessible_init, deleted in Finalize, and replaced wholesale by
    // each fresh read.
    TAccessibleNode* node;  // as last read
    // The turn of the last read; when it equals bridge->turn, the copy counts as current.
    std::uint64_t readAt;
    // Once TRUE it stays TRUE: Read refuses every later question and DoAction refuses the click.
    gboolean gone;
};
struct LirvaneAccessibleClass {
    AtkObjectClass parent_class;
};
// The same object with an interface more: a button's click, a label's
// text, a window's signals.
using LirvaneButton = LirvaneAccessible;
using LirvaneButtonClass = LirvaneAccessibleClass;
using LirvaneText = LirvaneAccessible;
using LirvaneTextClass = LirvaneAccessibleClass;
using LirvaneWindow = LirvaneAccessible;
using LirvaneWindowClass = LirvaneAccessibleClass;

void ComponentInit(AtkComponentIface* iface);
void ActionInit(AtkActionIface* iface);
void TextInit(AtkTextIface* iface);
// Nothing to fill: the window's signals are emitted by name from Tell.
void WindowInit(AtkWindowIface*) {}

// The base type carries the component interface and each subtype adds one more. TypeFor picks the
// type at creation, so an object's interfaces stay fixed for its life even if its node changes
// later.
G_DEFINE_TYPE_WITH_CODE(LirvaneAccessible, lirvane_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit))
G_DEFINE_TYPE_WITH_CODE(LirvaneButton, lirvane_button, lirvane_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))
G_DEFINE_TYPE_WITH_CODE(LirvaneText, lirvane_text, lirvane_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit))
G_DEFINE_TYPE_WITH_CODE(LirvaneWindow, lirvane_window, lirvane_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, WindowInit))

LirvaneAccessible* Self(gpointer object) { return reinterpret_cast<LirvaneAccessible*>(object); }

// The node as the GUI thread describes it now (once a turn); false when it
// is gone, or the bridge is stopping.
bool Read(LirvaneAccessible* self) {
    if (self->gone) return false;
    // Example: Tell moves turn to 7, the first question reads the node and sets readAt to 7, and
    // the other questions of that turn stop here.
    if (self->readAt == bridge->turn) return true;
    // Checked after the cache, so answers already read this turn still come while stopping.
    if (bridge->stopping) return false;
    TAccessibleNode node;
    bool alive = false;
    TAccessibleTree* tree = bridge->tree;
    const TAccessibleId id = self->id;
    // Any exception from the hand-off counts as the node being gone.
    try {
        HandOff::SendFromBus([&] { alive = tree->Describe(id, node); });
    } catch (...) {
        alive = false;
    }
    // A gone node keeps its last copy, which GetRole, GetLayer and TextOf still read.
    if (!alive) {
        self->gone = TRUE;
        return false;
    }
    *self->node = std::move(node);
    self->readAt = bridge->turn;
    return true;
}

// The order decides the type: a clickable frame becomes a button, not a window, and a clickable
// node with text gets the click but no text interface.
GType TypeFor(const TAccessibleNode& node) {
    if (node.clickable) return lirvane_button_get_type();
    if (node.role == TAccessibleRole::arFrame || node.role == TAccessibleRole::arAlert) return lirvane_window_get_type();
    if (node.hasText) return lirvane_text_get_type();
    return lirvane_accessible_get_type();
}

// The object of a node, made at its first mention; borrowed, or null when
// the node does not exist.
AtkObject* Object(TAccessibleId id) {
    // The cache is tried first, then the GUI thread. An id found dead is not cached, so it is
    // asked for again next time.
    if (id == kNoAccessible) return nullptr;
    if (const auto it = bridge->objects.find(id); it != bridge->objects.end()) return it->second;
    if (bridge->stopping) return nullptr;
    TAccessibleNode node;
    bool alive = false;
    TAccessibleTree* tree = bridge->tree;
    try {
        HandOff::SendFromBus([&] { alive = tree->Describe(id, node); });
    } catch (...) {
        alive = false;
    }
    if (!alive) return nullptr;
    // The reference from g_object_new is the one the map keeps; callers only borrow it.
    auto* self = Self(g_object_new(TypeFor(node), nullptr));
    self->id = id;
    *self->node = std::move(node);
    self->readAt = bridge->turn;
    AtkObject* object = ATK_OBJECT(self);
    object->role = ATK_ROLE_INVALID;  // asked of get_role each time
    bridge->objects.emplace(id, object);
    return object;
}

// Any role not listed maps to ATK_ROLE_UNKNOWN.
AtkRole RoleOf(TAccessibleRole role) {
    switch (role) {
    case TAccessibleRole::arApplication: return ATK_ROLE_APPLICATION;
    case TAccessibleRole::arFrame: return ATK_ROLE_FRAME;
    case TAccessibleRole::arAlert: return ATK_ROLE_ALERT;
    case TAccessibleRole::arPanel: return ATK_ROLE_PANEL;
    case TAccessibleRole::arPushButton: return ATK_ROLE_PUSH_BUTTON;
    case TAccessibleRole::arToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case TAccessibleRole::arLabel: return ATK_ROLE_LABEL;
    case TAccessibleRole::arAnimation: return ATK_ROLE_ANIMATION;
    case TAccessibleRole::arImage: return ATK_ROLE_IMAGE;
    case TAccessibleRole::arCanvas: return ATK_ROLE_CANVAS;
    case TAccessibleRole::arFiller: return ATK_ROLE_FILLER;
    }
    return ATK_ROLE_UNKNOWN;
}

const gchar* GetName(AtkObject* object) {
    auto* self = Self(object);
    // Empty, not null, for a gone node. The pointer stays valid until the next read replaces the
    // node.
    return Read(self) ? self->node->name.c_str() : "";
}

const gchar* GetDescription(AtkObject* object) {
    auto* self = Self(object);
    return Read(self) ? self->node->description.c_str() : "";
}

AtkRole GetRole(AtkObject* object) {
    auto* self = Self(object);
    // The role a node was made with stays, gone or not.
    Read(self);
    return RoleOf(self->node->role);
}

AtkObject* GetParent(AtkObject* object) {
    auto* self = Self(object);
    if (!Read(self)) return nullptr;
    // A parent id of kNoAccessible, or one whose node is gone, gives null through Object.
    return Object(self->node->parent);
}

gint GetChildCount(AtkObject* object) {
    auto* self = Self(object);
    return Read(self) ? static_cast<gint>(self->node->children.size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
    auto* self = Self(object);
    if (!Read(self) || index < 0 || index >= static_cast<gint>(self->node->children.size())) return nullptr;
    AtkObject* child = Object(self->node->children[index]);
    // ATK's ref_child hands the caller a reference of its own, hence the g_object_ref on top of
    // the map's.
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
    auto* self = Self(object);
    // Scans the parent's freshly read children; -1 when either node is gone or the child is no
    // longer listed there.
    if (!Read(self)) return -1;
    auto* parent = self->node->parent ? Object(self->node->parent) : nullptr;
    if (!parent || !Read(Self(parent))) return -1;
    const auto& siblings = Self(parent)->node->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == self->id) return static_cast<gint>(i);
    return -1;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    auto* self = Self(object);
    AtkStateSet* set = atk_state_set_new();
    // A gone node reports DEFUNCT alone.
    if (!Read(self)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const unsigned s = self->node->states;
    // asEnabled maps to both ENABLED and SENSITIVE, so an enabled node gets both states.
    const std::pair<unsigned, AtkStateType> states[] = {
        {asVisible, ATK_STATE_VISIBLE},     {asShowing, ATK_STATE_SHOWING}, {asEnabled, ATK_STATE_ENABLED},
        {asEnabled, ATK_STATE_SENSITIVE},   {asFocusable, ATK_STATE_FOCUSABLE}, {asFocused, ATK_STATE_FOCUSED},
        {asPressed, ATK_STATE_PRESSED},     {asActive, ATK_STATE_ACTIVE},   {asModal, ATK_STATE_MODAL},
    };
    for (const auto& [mine, atk] : states)
        if (s & mine) atk_state_set_add_state(set, atk);
    // A pressed toggle button is also reported CHECKED.
    if (self->node->role == TAccessibleRole::arToggleButton && (s & asPressed))
        atk_state_set_add_state(set, ATK_STATE_CHECKED);
    // Every node with text is declared single line, as StringAt treats it.
    if (self->node->hasText) atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    return set;
}

// A label's changes are spoken as they come, wherever the focus is: it is
// marked a live region, as web pages mark theirs.
AtkAttributeSet* GetAttributes(AtkObject* object) {
    auto* self = Self(object);
    // A null list is the empty set, given to every node but a label that can be read.
    if (!Read(self) || self->node->role != TAccessibleRole::arLabel) return nullptr;
    AtkAttributeSet* set = nullptr;
    for (const char* name : {"live", "container-live"}) {
        // Built with g_malloc and g_strdup because the caller frees the set with
        // atk_attribute_set_free.
        auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
        attribute->name = g_strdup(name);
        attribute->value = g_strdup("polite");
        set = g_slist_prepend(set, attribute);
    }
    return set;
}

void Finalize(GObject* object) {
    // Frees the node copy owned since init, then chains up to the parent class.
    delete Self(object)->node;
    G_OBJECT_CLASS(lirvane_accessible_parent_class)->finalize(object);
}

void lirvane_accessible_init(LirvaneAccessible* self) { self->node = new TAccessibleNode; }

// Installed on the base class, so all four types share these callbacks.
void lirvane_accessible_class_init(LirvaneAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_role = GetRole;
    atk->get_parent = GetParent;
    atk->get_n_children = GetChildCount;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->ref_state_set = RefStateSet;
    atk->get_attributes = GetAttributes;
    G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void lirvane_button_init(LirvaneButton*) {}
void lirvane_button_class_init(LirvaneButtonClass*) {}
void lirvane_text_init(LirvaneText*) {}
void lirvane_text_class_init(LirvaneTextClass*) {}
void lirvane_window_init(LirvaneWindow*) {}
void lirvane_window_class_init(LirvaneWindowClass*) {}

// ---------------------------------------------------------------- place

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    // Every extent is -1 when the node is gone.
    auto* self = Self(component);
    *x = *y = *width = *height = -1;
    if (!Read(self)) return;
    const TAccessibleNode& n = *self->node;
    TPoint from{0, 0};
    // Window coordinates subtract the node's window origin, parent coordinates subtract the
    // parent's screen top-left, and screen coordinates subtract nothing. Example: screen left 300
    // with window origin x 100 gives x 200.
    if (coords == ATK_XY_WINDOW) {
        from = n.windowOrigin;
    } else if (coords == ATK_XY_PARENT) {
        if (AtkObject* parent = Object(n.parent); parent && Read(Self(parent)))
            from = {Self(parent)->node->screen.Left, Self(parent)->node->screen.Top};
    }
    *x = n.screen.Left - from.X;
    *y = n.screen.Top - from.Y;
    *width = n.screen.Width();
    *height = n.screen.Height();
}

AtkLayer GetLayer(AtkComponent* component) {
    auto* self = Self(component);
    // A gone node keeps the layer of the role it last had.
    Read(self);
    const TAccessibleRole r = self->node->role;
    return r == TAccessibleRole::arFrame || r == TAccessibleRole::arAlert ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->get_layer = GetLayer;
}

// ---------------------------------------------------------------- the click

gint ActionCount(AtkAction*) { return 1; }
const gchar* ActionName(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }

// Posted, not waited for: what the click starts (a sound, a box that waits
// for its OK) must not hold the bus.
gboolean DoAction(AtkAction* action, gint i) {
    auto* self = Self(action);
    // Refused once the node is known to be gone or the bridge is stopping; the node is not read
    // again here.
    if (i != 0 || self->gone || bridge->stopping) return FALSE;
    TAccessibleTree* tree = bridge->tree;
    const TAccessibleId id = self->id;
    // tree and id are captured by value: the lambda runs later on the GUI thread, when self may
    // already be freed.
    HandOff::PostFromBus([tree, id] { tree->Click(id); });
    return TRUE;
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = ActionCount;
    iface->get_name = ActionName;
    iface->do_action = DoAction;
}

// ---------------------------------------------------------------- the text

const std::string& TextOf(AtkText* text) {
    auto* self = Self(text);
    // The cached text is returned even when the read fails, so a gone label answers with its last
    // text.
    Read(self);
    return self->node->text;
}

// Counts UTF-8 characters, not bytes: the offsets ATK passes are in characters.
gint CharacterCount(AtkText* text) { return static_cast<gint>(g_utf8_strlen(TextOf(text).c_str(), -1)); }

gchar* GetText(AtkText* text, gint start, gint end) {
    const std::string& s = TextOf(text);
    const glong count = g_utf8_strlen(s.c_str(), -1);
    // An end of -1, or one past the text, means the text's end. Example: "héllo" has 5 characters,
    // so start 1 and end 10 give end 5 and "éllo".
    if (end < 0 || end > count) end = static_cast<gint>(count);
    if (start < 0) start = 0;
    if (start >= end) return g_strdup("");
    return g_utf8_substring(s.c_str(), start, end);
}

gunichar CharacterAt(AtkText* text, gint offset) {
    const std::string& s = TextOf(text);
    // Returns 0 for an offset outside the text.
    if (offset < 0 || offset >= g_utf8_strlen(s.c_str(), -1)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

// A label is one line: every unit but a character is the whole text.
gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    // Example: with count 5 and offset 7, a CHAR request gives start 5, end 5 and an empty string;
    // any other granularity gives 0 to 5 at any offset.
    const gint count = CharacterCount(text);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        *start = std::min(std::max(offset, 0), count);
        *end = std::min(*start + 1, count);
    } else {
        *start = 0;
        *end = count;
    }
    return GetText(text, *start, *end);
}

// A label has no caret, so the offset is always 0.
gint CaretOffset(AtkText*) { return 0; }

void TextInit(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->get_character_count = CharacterCount;
    iface->get_character_at_offset = CharacterAt;
    iface->get_string_at_offset = StringAt;
    iface->get_caret_offset = CaretOffset;
}

// ---------------------------------------------------------------- the root

AtkObject* Root() { return bridge ? Object(kApplicationAccessible) : nullptr; }
const gchar* ToolkitName() { return "Lirvane"; }
const gchar* ToolkitVersion() { return "1"; }

// The class reference is never released, so these overrides stay for the process's life. Serve
// calls this before atk_bridge_adaptor_init, which asks for the root.
void ServeRoot() {
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = Root;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
}

// ---------------------------------------------------------------- events

gint IndexIn(TAccessibleId parent, TAccessibleId child) {
    // Returns the child's position among the parent's children as read now, or -1 when either is
    // missing.
    AtkObject* p = Object(parent);
    if (!p || !Read(Self(p))) return -1;
    const auto& children = Self(p)->node->children;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == child) return static_cast<gint>(i);
    return -1;
}

// Lets go of the objects whose nodes are gone (a box closed), asking for
// all of them in one round.
void Prune() {
    // The ids are copied out first because the map is erased from in the loop below.
    std::vector<TAccessibleId> ids;
    for (const auto& [id, object] : bridge->objects) ids.push_back(id);
    std::vector<char> alive(ids.size(), 0);
    TAccessibleTree* tree = bridge->tree;
    try {
        // One hand-off for the whole batch instead of one per object; the scratch node is
        // overwritten each time, since only liveness is kept.
        HandOff::SendFromBus([&] {
            TAccessibleNode node;
            for (std::size_t i = 0; i < ids.size(); ++i) alive[i] = tree->Describe(ids[i], node);
        });
    } catch (...) {
        // When the hand-off fails, nothing is pruned; the objects stay until a later close.
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (alive[i]) continue;
        AtkObject* object = bridge->objects[ids[i]];
        // Marked gone before DEFUNCT is announced, so any question the notice prompts is refused.
        // The map's reference is released last.
        Self(object)->gone = TRUE;
        atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
        bridge->objects.erase(ids[i]);
        if (bridge->focused == ids[i]) bridge->focused = kNoAccessible;
        g_object_unref(object);
    }
}

void Tell(const TAccessibleEvent& e) {
    // Moving the turn first makes every node read afresh after an event, so the signals carry the
    // new state.
    ++bridge->turn;
    // May create the object here, or give null for a node already gone.
    AtkObject* object = Object(e.node);
    switch (e.change) {
    case TAccessibleChange::acFocus:
        // Clears FOCUSED from the previous holder, if it still has an object, before the focus
        // moves.
        if (bridge->focused != e.node)
            if (AtkObject* was = bridge->objects.count(bridge->focused) ? bridge->objects[bridge->focused] : nullptr)
                atk_object_notify_state_change(was, ATK_STATE_FOCUSED, FALSE);
        bridge->focused = e.node;
        if (object) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        break;
    case TAccessibleChange::acName:
        if (object) g_object_notify(G_OBJECT(object), "accessible-name");
        break;
    case TAccessibleChange::acText:
        if (!object || !ATK_IS_TEXT(object)) break;
        // A text change is told as removing the whole old text and then inserting the whole new
        // text, both at offset 0 with lengths in characters.
        if (!e.oldText.empty())
            g_signal_emit_by_name(object, "text-remove", 0, static_cast<gint>(g_utf8_strlen(e.oldText.c_str(), -1)),
                                  e.oldText.c_str());
        if (!e.newText.empty())
            g_signal_emit_by_name(object, "text-insert", 0, static_cast<gint>(g_utf8_strlen(e.newText.c_str(), -1)),
                                  e.newText.c_str());
        break;
    case TAccessibleChange::acState: {
        // Any state other than showing, focused and pressed is told as VISIBLE.
        const AtkStateType state = e.state == asShowing   ? ATK_STATE_SHOWING
                                   : e.state == asFocused ? ATK_STATE_FOCUSED
                                   : e.state == asPressed ? ATK_STATE_PRESSED
                                                          : ATK_STATE_VISIBLE;
        if (object) atk_object_notify_state_change(object, state, e.on);
        break;
    }
    case TAccessibleChange::acWindowOpened: {
        if (!object) break;
        AtkObject* root = Object(kApplicationAccessible);
        // The window's index in the root's children comes from a fresh read; the root hears of the
        // window before the window's own create and activate.
        if (root) g_signal_emit_by_name(root, "children-changed::add", IndexIn(kApplicationAccessible, e.node), object);
        atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
        g_signal_emit_by_name(object, "create");
        g_signal_emit_by_name(object, "activate");
        break;
    }
    case TAccessibleChange::acWindowClosed: {
        // The close is told while the object still exists; Prune then releases every object whose
        // node is gone, the window's and its controls'.
        if (object) {
            atk_object_notify_state_change(object, ATK_STATE_SHOWING, FALSE);
            g_signal_emit_by_name(object, "deactivate");
            g_signal_emit_by_name(object, "destroy");
            if (AtkObject* root = Object(kApplicationAccessible))
                g_signal_emit_by_name(root, "children-changed::remove", -1, object);
        }
        Prune();
        break;
    }
    }
}

// ---------------------------------------------------------------- the thread

// Whether a D-Bus session is there to ask for the accessibility bus: without
// one the bridge would only complain.
bool SessionBusThere() {
    // NO_AT_BRIDGE=1 turns the bridge off outright.
    if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return false;
    // A non-empty session address counts as a session; otherwise the bus socket under
    // XDG_RUNTIME_DIR must exist and be a socket.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// GLib's and the bridge's complaints (a bus that went away, a reader that
// asked for something odd) are no business of the learner's terminal.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
GLogWriterOutput QuietWriter(GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; }

void Serve(TBridgeState* state) {
    // Both hooks are process-wide: GLib's plain and structured logging stay silent for the whole
    // program from here on.
    g_log_set_default_handler(Quiet, nullptr);
    g_log_set_writer_func(QuietWriter, nullptr, nullptr);
    GMainContext* context = g_main_context_default();
    // Taking the context makes this thread its owner, so the sources from Queue are dispatched
    // here.
    g_main_context_acquire(context);
    ServeRoot();
    // When init fails, the loop is skipped but objects and context are still released and finished
    // is still set, so the destructor returns.
    if (atk_bridge_adaptor_init(nullptr, nullptr) == 0) {
        while (!state->quit) {
            // turn moves before each blocking iteration, so the questions of one dispatch share
            // their reads.
            ++state->turn;
            g_main_context_iteration(context, TRUE);
        }
        atk_bridge_adaptor_cleanup();
    }
    // Releases the map's references on this thread, where the objects were made.
    for (auto& [id, object] : state->objects) g_object_unref(object);
    state->objects.clear();
    g_main_context_release(context);
    state->finished = true;
}

// Runs run on the bridge's thread, never on the caller's (g_main_context_invoke
// would run it here while the bridge's thread has not taken the context yet).
void Queue(GSourceFunc run, gpointer data, GDestroyNotify done) {
    // An idle source on the default context runs at the next iteration of the context's owner. Its
    // priority is raised to DEFAULT so it runs alongside other default-priority sources rather
    // than after them.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run, data, done);
    g_source_attach(source, g_main_context_default());
    // After g_source_attach the context holds its own reference.
    g_source_unref(source);
}

}  // namespace

std::unique_ptr<TAtkBridge> TAtkBridge::Start(TAccessibleTree& tree) {
    // Null when a bridge is already running or no session bus is found.
    if (bridge || !SessionBusThere()) return nullptr;
    bridge = new TBridgeState;
    bridge->tree = &tree;
    // The returned object carries no data; the global state holds everything.
    bridge->thread = std::thread(Serve, bridge);
    return std::unique_ptr<TAtkBridge>(new TAtkBridge);
}

TAtkBridge::~TAtkBridge() {
    // Set first, so the bridge's thread sends no new question while the quit waits in the queue.
    bridge->stopping = true;
    Queue(
        [](gpointer) -> gboolean {
            bridge->quit = true;
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
    // A question already on its way waits for the GUI thread: it is refused
    // (the window is closing), and so is a click not run yet.
    while (!bridge->finished) {
        // This thread cannot serve the hand-off while it waits here, so pending requests are
        // dropped every millisecond to let a blocked question return.
        HandOff::DropBusRequests();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bridge->thread.join();
    // Drops anything posted just before the thread ended, such as a click.
    HandOff::DropBusRequests();
    delete bridge;
    bridge = nullptr;
}

void TAtkBridge::Notify(const TAccessibleEvent& event) {
    // The event is copied to the heap because the caller's copy may be gone before the source
    // runs; the destroy notify frees it after the callback.
    Queue(
        [](gpointer data) -> gboolean {
            Tell(*static_cast<TAccessibleEvent*>(data));
            return G_SOURCE_REMOVE;
        },
        new TAccessibleEvent(event), [](gpointer data) { delete static_cast<TAccessibleEvent*>(data); });
}

}  // namespace platform
