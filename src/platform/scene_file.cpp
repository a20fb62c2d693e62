/*
 * Turns the XML text of a scene into a tree of objects with its assets, its components with their
 * fields bound, and its buttons with their actions. Reader goes over the root's children in
 * passes: materials, audio sources and clips, then the object tree, then timelines and animators,
 * then components, then buttons. A pass finds what earlier ones stored by name, in the asset maps
 * and objectsByName_, so the file may list its elements in any order. What is built belongs to
 * out_, which Read hands over at the end. Broken input goes to Fail with the line it stands on.
 */
#include "platform/scene_file.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/errors.h"
#include "platform/image_file.h"
#include "platform/scene_text.h"

namespace zk {

namespace {

// Object attributes the loader reads itself; the painter's come from kStyleAttributes.
constexpr std::array<std::string_view, 18> kObjectAttributes{
    "name",         "x",     "y",        "w",       "h",    "shown", "canvas",
    "scale-factor", "color", "radius",   "sprite",  "text", "font",  "text-color",
    "align",        "bold",  "material", "renderer"};

// Serves one load: Read moves the result out, so a Reader is not used twice. The checking helpers
// (Fail, Line, Float, Required and the like) come from SceneText. Code after a Fail call relies on
// it not returning; ObjectNamed, for one, dereferences its iterator right after the test.
class Reader : private SceneText {
public:
    Reader(std::string_view text, std::string_view fileName, const ComponentRegistry& registry,
           const Services& services, const SceneChecks& checks)
        : SceneText(text, fileName), registry_(registry), services_(services), checks_(checks) {}

    LoadedScene Read() {
        // Only a size hint, to save rehashing while objects are added: a text of 12800 bytes
        // reserves room for 100 names. A wrong guess costs time, not correctness.
        objectsByName_.reserve(Text().size() / 128);  // about one object per line or two

        CheckCharacters();
        pugi::xml_document doc;
        // Naming the encoding keeps pugixml from guessing it, and the error offset then counts
        // bytes of Text(), which is what LineAt turns into a line.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(Text().data(), Text().size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed) {
            Fail(LineAt(parsed.offset),
                 std::string("not well-formed XML: ") + parsed.description());
        }
        CheckReferences();
        const pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "scene") != 0) {
            Fail(Line(root),
                 "the root element must be <scene>, not <" + std::string(root.name()) + ">");
        }
        CheckAttributes(root, {"name"});
        out_.scene = std::make_unique<Scene>();
        Scene& scene = *out_.scene;
        scene.name = root.attribute("name").as_string();
        // An empty expected name turns this check off.
        if (!checks_.name.empty() && scene.name != checks_.name) {
            Fail(Line(root), "the scene is named \"" + scene.name + "\", but its file is \"" +
                                 std::string(checks_.name) + "\"");
        }
        scene.file = std::string(File());

        // Assets and objects first, so that everything else can refer to them by name.
        for (pugi::xml_node n : root.children()) {
            // pugixml also lists text between elements as nodes; only elements are looked at.
            if (n.type() != pugi::node_element) continue;
            // Other kinds are passed over without complaint here; the loop after the objects
            // refuses the unknown ones.
            const std::string_view kind = n.name();
            if (kind == "material")
                ReadMaterial(n);
            else if (kind == "audio")
                ReadAudio(n);
            else if (kind == "clip")
                ReadClip(n);
        }
        // Materials must be in place by now, because ReadRenderer looks them up while the tree is
        // read. Top-level objects count as depth 1.
        for (pugi::xml_node n : root.children("object")) ReadObject(n, nullptr, 1);
        // Tracks and states may name an object anywhere in the tree, so the whole tree has to
        // exist first. The long condition lists the elements that other passes read: a new kind of
        // element must be added to it, or it is refused as unknown.
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view kind = n.name();
            if (kind == "timeline")
                ReadTimeline(n);
            else if (kind == "animator")
                ReadAnimator(n);
            else if (kind != "material" && kind != "audio" && kind != "clip" && kind != "object" &&
                     kind != "component" && kind != "button") {
                Fail(Line(n), "unknown element <" + std::string(kind) + ">");
            }
        }
        // Bindings may name a timeline or an animator, so components wait for the loop above.
        // Buttons come after every component because CheckHandler searches out_.components for the
        // one that a call needs.
        for (pugi::xml_node n : root.children("component")) ReadComponent(n);
        for (pugi::xml_node n : root.children("button")) ReadButton(n);
        // out_ is a member, so without the explicit move this would ask for a copy, which the
        // unique_ptr inside rules out.
        return std::move(out_);
    }

private:
    // Names are unique in the whole scene, so nesting plays no part in the lookup. The error gives
    // the line of the element that refers to the object, not of an object.
    SceneObject& ObjectNamed(const pugi::xml_node& n, const std::string& name) const {
        auto it = objectsByName_.find(name);
        if (it == objectsByName_.end()) Fail(Line(n), "no object named \"" + name + "\"");
        return *it->second;
    }

    // Adds a named asset; a second one of that kind and name is an error.
    template <class Map, class T>
    void AddAsset(Map& map, std::unique_ptr<T> asset, const pugi::xml_node& n, const char* what) {
        // The name is copied because the asset is moved into the call below, while the message
        // still needs it when the name was taken.
        const std::string name = asset->name;
        if (!map.emplace(name, std::move(asset)).second) {
            Fail(Line(n), std::string("two ") + what + "s named \"" + name + "\"");
        }
    }

    void ReadMaterial(const pugi::xml_node& n) {
        CheckAttributes(n, {"name", "color"});
        auto m = std::make_unique<Material>();
        m->name = Required(n, "name");
        m->color = ColorOf(n, "color");
        AddAsset(out_.scene->materials, std::move(m), n, "material");
    }

    void ReadAudio(const pugi::xml_node& n) {
        CheckAttributes(n, {"name", "mute"});
        auto a = std::make_unique<AudioSource>();
        a->name = Required(n, "name");
        a->mute = Flag(n, "mute", false);
        AddAsset(out_.scene->audioSources, std::move(a), n, "audio source");
    }

    void ReadClip(const pugi::xml_node& n) {
        CheckAttributes(n, {"name", "frequency", "seconds"});
        auto c = std::make_unique<SoundClip>();
        c->name = Required(n, "name");
        c->frequency = Float(n, "frequency", 880.0f);
        c->seconds = Float(n, "seconds", 0.08f);
        // A length of exactly 0 is accepted.
        if (c->seconds < 0.0f) Fail(Line(n), "clip \"" + c->name + "\" has a negative length");
        AddAsset(out_.scene->clips, std::move(c), n, "clip");
    }

    // A drawing attribute for the painter, its value checked by its kind.
    void ReadStyle(const pugi::xml_node& n, const pugi::xml_attribute& a,
                   const StyleAttribute& style, SceneObject& o) const {
        const std::string_view value = a.as_string();
        switch (style.kind) {
            case StyleAttribute::Kind::Number:
                // Called for its check alone: the number is dropped and the text itself is stored
                // below. The colour case works the same way.
                Float(n, a, 0.0f);
                break;
            case StyleAttribute::Kind::Color:
                ColorOf(n, a);
                break;
            case StyleAttribute::Kind::Choice: {
                bool found = false;
                // Cuts one choice after another off the front of the list. For "top|center|bottom"
                // and the value "center", the first bar is at 3 and "top" does not match; four
                // characters go, the next bar is at 6 and "center" matches.
                std::string_view rest = style.choices;
                while (!found && !rest.empty()) {
                    // The last choice has no bar after it, so find gives npos and min turns that
                    // into the rest's length. The second min, when removing, keeps the cut inside
                    // the view: for a final "bottom" it takes 6 characters, not 7, and the empty
                    // rest ends the loop.
                    const std::size_t bar = std::min(rest.find('|'), rest.size());
                    found = rest.substr(0, bar) == value;
                    rest.remove_prefix(std::min(bar + 1, rest.size()));
                }
                if (!found) {
                    Fail(o.line, std::string(style.name) + " of object \"" + o.name +
                                     "\" must be one of " + std::string(style.choices) +
                                     ", not \"" + std::string(value) + "\"");
                }
                break;
            }
            case StyleAttribute::Kind::Text:
                break;
        }
        // The key cannot be there yet: SlotsOf has refused an attribute written twice.
        o.style.emplace(std::string(style.name), std::string(value));
    }

    // An object's attributes by slot: the loader's own (kObjectAttributes order), then the
    // painter's (kStyleAttributes order). Read in one pass, so a big scene costs one name
    // lookup per attribute.
    enum Slot : std::size_t {
        // Each value is the index of the same attribute in kObjectAttributes, so a new attribute
        // goes into both lists at the same place.
        kName,
        kX,
        kY,
        kW,
        kH,
        kShown,
        kCanvas,
        kScaleFactor,
        kColor,
        kRadius,
        kSprite,
        kText,
        kFont,
        kTextColor,
        kAlign,
        kBold,
        kMaterial,
        kRenderer,
        kFirstStyle
    };
    // The count and two sample positions are compared at compile time, so a name added to one list
    // alone stops the build.
    static_assert(kFirstStyle == kObjectAttributes.size() && kObjectAttributes[kFont] == "font" &&
                  kObjectAttributes[kRenderer] == "renderer");
    // 18 attributes of the loader and 10 of the painter make 28 slots; "valign", at index 3 of
    // kStyleAttributes, has slot 21.
    static constexpr std::size_t kSlots = kFirstStyle + kStyleAttributes.size();
    using ObjectSlots = std::array<pugi::xml_attribute, kSlots>;

    // Names bucketed by length: most lengths hold one or two, so a lookup is a compare or two.
    static std::optional<std::size_t> SlotOf(std::string_view name) {
        using Bucket = std::vector<std::pair<std::string_view, std::size_t>>;
        // Built at the first call and shared by later ones. The stored views point at string
        // literals, which live as long as the program.
        static const std::vector<Bucket> kByLength = [] {
            std::vector<Bucket> byLength;
            auto add = [&](std::string_view n, std::size_t slot) {
                // The table is indexed by length itself, so it needs one entry more than the
                // longest name. "name" makes it 5 long, and "x" then fits into entry 1 without
                // growth.
                if (byLength.size() <= n.size()) byLength.resize(n.size() + 1);
                byLength[n.size()].emplace_back(n, slot);
            };
            for (std::size_t i = 0; i < kObjectAttributes.size(); ++i) add(kObjectAttributes[i], i);
            for (std::size_t i = 0; i < kStyleAttributes.size(); ++i) {
                add(kStyleAttributes[i].name, kFirstStyle + i);
            }
            return byLength;
        }();
        // The longest known name, "outline-width", has 13 characters, so the table has 14 entries
        // and a name of 14 or more is unknown without a compare.
        if (name.size() >= kByLength.size()) return std::nullopt;
        for (const auto& [known, slot] : kByLength[name.size()]) {
            if (known == name) return slot;
        }
        return std::nullopt;
    }

    // Reads one object and, by calling itself, all objects inside it. The helpers fill in the
    // parts from one table of attributes; the object is then linked to its parent or to the roots,
    // and only after that are its children read.
    void ReadObject(const pugi::xml_node& n, SceneObject* parent, int depth) {
        // Tested before anything is built, which also bounds the recursion. The name comes
        // straight from the XML because ReadName has not run yet.
        if (depth > kMaxSceneDepth) {
            Fail(Line(n), "object \"" + std::string(n.attribute("name").as_string()) +
                              "\" nests deeper than " + std::to_string(kMaxSceneDepth) + " levels");
        }
        // The object lives on the heap from the start: parent and child pointers, objectsByName_
        // and this reference stay good when the unique_ptr moves into the list and when the list
        // grows.
        auto owned = std::make_unique<SceneObject>();
        SceneObject& o = *owned;
        // Set before the helpers run, since they report errors with o.line.
        o.line = Line(n);
        const ObjectSlots at = SlotsOf(n, o.line);
        // Comes before the other parts because their messages quote o.name.
        ReadName(at, parent, o);
        for (std::size_t i = 0; i < kStyleAttributes.size(); ++i) {
            if (at[kFirstStyle + i]) ReadStyle(n, at[kFirstStyle + i], kStyleAttributes[i], o);
        }
        ReadRectangle(n, at, o);
        ReadImage(n, at, o);
        // An attribute written as text="" still tests true, so the object gets an empty label.
        // That matters for a <label> binding, which TargetOf refuses on an object without one.
        if (at[kText]) ReadLabel(n, at, o);
        ReadRenderer(n, at, o);

        if (parent != nullptr)
            parent->children.push_back(&o);
        else
            out_.scene->roots.push_back(&o);
        // Adding the object before its children gives the tree order that Scene::objects promises:
        // A holding B, followed by its sibling C, is stored as A, B, C.
        out_.scene->objects.push_back(std::move(owned));
        for (pugi::xml_node child = n.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "object") != 0) {
                Fail(Line(child), "only <object> may stand inside <object>, not <" +
                                      std::string(child.name()) + ">");
            }
            ReadObject(child, &o, depth + 1);
        }
    }

    // Each attribute in its slot: unknown ones and repeats are errors.
    ObjectSlots SlotsOf(const pugi::xml_node& n, int line) const {
        // Slots start as empty handles, which test false. The readers below use that to tell a
        // missing attribute from one with an empty value.
        ObjectSlots at;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::optional<std::size_t> slot = SlotOf(a.name());
            if (!slot) {
                Fail(line, "unknown attribute \"" + std::string(a.name()) + "\" of object \"" +
                               std::string(n.attribute("name").as_string()) + "\"");
            }
            // pugixml accepts a repeated attribute, so the repeat has to be caught here.
            if (at[*slot]) Fail(line, "attribute \"" + std::string(a.name()) + "\" written twice");
            at[*slot] = a;
        }
        return at;
    }

    void ReadName(const ObjectSlots& at, SceneObject* parent, SceneObject& o) {
        if (!at[kName]) Fail(o.line, "<object> needs a \"name\" attribute");
        o.name = at[kName].as_string();
        o.parent = parent;
        // The key is a view into o.name, so the name must not change from here on and the object
        // must not move: a short string keeps its characters inside itself. On a repeat the map
        // still holds the first object, whose line the message gives.
        if (!objectsByName_.emplace(o.name, &o).second) {
            Fail(o.line, "two objects named \"" + o.name + "\" (the first at line " +
                             std::to_string(objectsByName_.at(o.name)->line) + ")");
        }
    }

    // The UI rectangle, the shown flag and the canvas part.
    void ReadRectangle(const pugi::xml_node& n, const ObjectSlots& at, SceneObject& o) const {
        o.localPosition = Vec3{Float(n, at[kX], 0.0f), Float(n, at[kY], 0.0f), 0.0f};
        o.sizeDelta = Vec2{Float(n, at[kW], 100.0f), Float(n, at[kH], 100.0f)};
        // Zero is accepted for both sizes. When both are negative, the message names the width.
        if (o.sizeDelta.x < 0.0f || o.sizeDelta.y < 0.0f) {
            Fail(o.line, "object \"" + o.name + "\" has a negative " +
                             (o.sizeDelta.x < 0.0f ? "width" : "height"));
        }
        o.shown = Flag(n, at[kShown], true);
        // Without a canvas attribute the object has no canvas part, and canvasScale keeps its
        // default of 1.
        if (!at[kCanvas]) return;
        const std::string_view mode = at[kCanvas].as_string();
        if (mode == "camera")
            o.canvas = CanvasMode::Camera;
        else if (mode == "screen")
            o.canvas = CanvasMode::Screen;
        else
            Fail(o.line,
                 "canvas must be \"screen\" or \"camera\", not \"" + std::string(mode) + "\"");
        o.canvasScale = Float(n, at[kScaleFactor], 1.0f);
        // Written as a negation so that a value that is not a number fails too, along with 0.
        if (!(o.canvasScale > 0.0f)) Fail(o.line, "scale-factor must be positive");
    }

    // The image part: colour, rounded corners, sprite.
    void ReadImage(const pugi::xml_node& n, const ObjectSlots& at, SceneObject& o) {
        // Left empty when there is no colour attribute, so that having no image colour differs
        // from having some default one.
        if (at[kColor]) o.imageColor = ColorOf(n, at[kColor]);
        o.cornerRadius = Float(n, at[kRadius], 0.0f);
        o.sprite = at[kSprite].as_string();
        // An empty image directory turns the look at the files off; the sprite name is kept either
        // way.
        if (!o.sprite.empty() && !checks_.imageDir.empty()) CheckSprite(o);
    }

    // A sprite must be a file the painter can draw; each one is checked once a load.
    void CheckSprite(const SceneObject& o) {
        if (drawable_.contains(o.sprite)) return;
        const std::string what = "image \"" + o.sprite + "\" of object \"" + o.name + "\"";
        const std::string path = FindImage(checks_.imageDir, o.sprite);
        if (path.empty()) {
            Fail(o.line, what + ": no " + o.sprite + ".svg, " + o.sprite + ".png or " + o.sprite +
                             " in " + checks_.imageDir);
        }
        const std::string problem = ImageProblem(path);
        if (!problem.empty()) Fail(o.line, what + ": " + problem);
        // Reached only when the file was found and ImageProblem had nothing to report, so a name
        // in the set has passed both checks.
        drawable_.insert(o.sprite);
    }

    void ReadLabel(const pugi::xml_node& n, const ObjectSlots& at, SceneObject& o) const {
        TextPart t;
        t.text = at[kText].as_string();
        // The limit counts bytes, not characters: in UTF-8 an accented letter such as é takes two.
        if (t.text.size() > kMaxLabelBytes) {
            Fail(o.line, "the text of object \"" + o.name + "\" is " +
                             std::to_string(t.text.size()) + " bytes, more than " +
                             std::to_string(kMaxLabelBytes));
        }
        t.fontSize = Float(n, at[kFont], 32.0f);
        // Both limits are allowed themselves: 4 and 256 pass, 3.5 does not. The negated form also
        // refuses a value that is not a number.
        if (!(t.fontSize >= kMinFontSize && t.fontSize <= kMaxFontSize)) {
            Fail(o.line, "font size " + std::string(at[kFont].as_string()) + " of object \"" +
                             o.name + "\" is outside " +
                             std::to_string(static_cast<int>(kMinFontSize)) + " to " +
                             std::to_string(static_cast<int>(kMaxFontSize)));
        }
        // Without the attribute, the default colour of TextPart stays.
        if (at[kTextColor]) t.color = ColorOf(n, at[kTextColor]);
        if (at[kAlign]) {
            t.align = at[kAlign].as_string();
            if (t.align != "left" && t.align != "center" && t.align != "right") {
                Fail(o.line, "align must be left, center or right");
            }
        }
        t.bold = Flag(n, at[kBold], false);
        // The label is set only once all its attributes have passed.
        o.label = std::move(t);
    }

    // The renderer part: a material, or a renderer without one.
    void ReadRenderer(const pugi::xml_node& n, const ObjectSlots& at, SceneObject& o) const {
        if (at[kMaterial]) {
            const std::string_view m = at[kMaterial].as_string();
            auto it = out_.scene->materials.find(m);
            if (it == out_.scene->materials.end()) {
                Fail(o.line, "no material named \"" + std::string(m) + "\"");
            }
            // The scene's map owns the material through a unique_ptr, so this pointer stays good
            // when further materials are added or the map moves.
            o.material = it->second.get();
            o.hasRenderer = true;
        }
        // A material alone makes a renderer; the renderer attribute is read only when there is
        // none.
        o.hasRenderer = o.hasRenderer || Flag(n, at[kRenderer], false);
    }

    void ReadTimeline(const pugi::xml_node& n) {
        CheckAttributes(n, {"name", "duration", "wrap"});
        CheckChildren(n, "track");
        auto t = std::make_unique<Timeline>();
        t->name = Required(n, "name");
        t->duration = Seconds(n, "duration", 1.0);
        // A timeline without the attribute counts as "hold".
        const std::string wrap = n.attribute("wrap").as_string("hold");
        if (wrap == "hold")
            t->wrapMode = Timeline::WrapMode::Hold;
        else if (wrap == "loop")
            t->wrapMode = Timeline::WrapMode::Loop;
        else if (wrap == "none")
            t->wrapMode = Timeline::WrapMode::None;
        else
            Fail(Line(n), "wrap must be hold, loop or none, not \"" + wrap + "\"");
        for (pugi::xml_node tr : n.children("track")) {
            CheckAttributes(tr, {"object", "property", "from", "to"});
            Timeline::Track track;
            track.object = &ObjectNamed(tr, Required(tr, "object"));
            track.property = Required(tr, "property");
            // These two are the properties that a track can animate; refusing others here reports
            // a misspelt one with its line.
            if (track.property != "alpha" && track.property != "scale") {
                Fail(Line(tr), "a track animates alpha or scale, not \"" + track.property + "\"");
            }
            track.from = Float(tr, "from", 0.0f);
            track.to = Float(tr, "to", 1.0f);
            t->tracks.push_back(track);
        }
        AddAsset(out_.scene->timelines, std::move(t), n, "timeline");
    }

    void ReadAnimator(const pugi::xml_node& n) {
        CheckAttributes(n, {"name", "default"});
        CheckChildren(n, "state");
        auto a = std::make_unique<Animator>();
        a->name = Required(n, "name");
        a->defaultState = n.attribute("default").as_string();
        for (pugi::xml_node st : n.children("state")) {
            CheckAttributes(st, {"name", "trigger", "object", "from", "to", "duration"});
            Animator::State s;
            s.name = Required(st, "name");
            s.trigger = st.attribute("trigger").as_string();
            // A state may go without an object, and its pointer then stays null. One that is named
            // must exist.
            if (st.attribute("object"))
                s.object = &ObjectNamed(st, st.attribute("object").as_string());
            s.from = Float(st, "from", 0.0f);
            s.to = Float(st, "to", 1.0f);
            s.duration = Seconds(st, "duration", 0.5);
            a->states.push_back(s);
        }
        AddAsset(out_.scene->animators, std::move(a), n, "animator");
    }

    void ReadComponent(const pugi::xml_node& n) {
        CheckAttributes(n, {"type", "on"});
        const std::string typeName = Required(n, "type");
        const ComponentType* type = registry_.Get(typeName);
        if (type == nullptr) Fail(Line(n), "unknown component type \"" + typeName + "\"");
        SceneObject& owner = ObjectNamed(n, Required(n, "on"));
        std::unique_ptr<SceneComponent> c = type->create();
        // The component knows its owner and type name before any field setter runs on it.
        ComponentAttach::Set(*c, owner, typeName);
        // Unbound references name themselves when used.
        for (const auto& [field, binding] : type->fields) {
            // Number fields are skipped and keep the value that create() left in them.
            if (binding.kind == FieldTarget::Kind::Number) continue;
            FieldTarget unbound;
            unbound.kind = binding.kind;
            // Gives the target the text "Type.field" and no object or asset. Bind later calls the
            // same setter for the fields that the file does bind, and so replaces this.
            unbound.what = typeName;
            unbound.what += '.';
            unbound.what += field;
            binding.set(*c, unbound);
        }
        // Starts empty for each component, so two components of one type may bind the same field.
        std::map<std::string, int, std::less<>> bound;  // field -> line
        for (pugi::xml_node b : n.children()) {
            if (b.type() != pugi::node_element) continue;
            Bind(*type, *c, b, typeName, bound);
        }
        // File order is kept, and it counts: a call without an "on" runs on the first component of
        // its type.
        out_.components.push_back(std::move(c));
    }

    // Handles one binding element: its tag gives the kind, the kind decides which attributes are
    // allowed, and the field must exist, be of that kind and not be bound yet. Only then is the
    // target looked up and passed to the field's setter.
    void Bind(const ComponentType& type, SceneComponent& c, const pugi::xml_node& b,
              const std::string& typeName, std::map<std::string, int, std::less<>>& bound) {
        static const std::map<std::string, FieldTarget::Kind, std::less<>> kKinds = {
            {"label", FieldTarget::Kind::Label},       {"object", FieldTarget::Kind::Object},
            {"material", FieldTarget::Kind::Material}, {"timeline", FieldTarget::Kind::Timeline},
            {"animator", FieldTarget::Kind::Animator}, {"sound", FieldTarget::Kind::Sound},
            {"clip", FieldTarget::Kind::Clip},         {"number", FieldTarget::Kind::Number}};
        auto kind = kKinds.find(b.name());
        if (kind == kKinds.end()) Fail(Line(b), "unknown binding <" + std::string(b.name()) + ">");
        switch (kind->second) {
            case FieldTarget::Kind::Label:
            case FieldTarget::Kind::Object:
                CheckAttributes(b, {"field", "object"});
                break;
            case FieldTarget::Kind::Number:
                CheckAttributes(b, {"field", "value"});
                break;
            // The asset kinds: material, timeline, animator, sound and clip. They are named
            // directly, while labels and objects go by an object's name.
            default:
                CheckAttributes(b, {"field", "name"});
                break;
        }
        const std::string field = Required(b, "field");
        auto f = type.fields.find(field);
        if (f == type.fields.end()) {
            Fail(Line(b), "unknown field \"" + field + "\" of component type \"" + typeName + "\"");
        }
        // TargetOf fills only the members that belong to the tag's kind, so a setter for another
        // kind would find its own member unset.
        if (f->second.kind != kind->second) {
            Fail(Line(b), "field \"" + field + "\" of \"" + typeName + "\" cannot be bound by <" +
                              std::string(b.name()) + ">");
        }
        // emplace leaves an existing entry alone, so on a repeat the iterator still gives the line
        // of the first binding.
        if (const auto [at, added] = bound.emplace(field, Line(b)); !added) {
            Fail(Line(b), "field \"" + field + "\" of \"" + typeName +
                              "\" is bound twice (first at line " + std::to_string(at->second) +
                              ")");
        }
        f->second.set(c, TargetOf(b, kind->second, typeName + "." + field));
    }

    // What a binding element names, of its kind.
    FieldTarget TargetOf(const pugi::xml_node& b, FieldTarget::Kind kind, std::string what) const {
        FieldTarget t;
        t.kind = kind;
        t.what = std::move(what);
        // The pointers taken below lead to things that the scene owns through unique_ptrs. They
        // stay good when Read moves out_ to the caller, but not beyond the life of the scene.
        Scene& scene = *out_.scene;
        // One lookup for all the asset maps; `what` here is the word for the message and hides the
        // parameter of the same name.
        auto asset = [&](auto& map, const char* what) -> auto* {
            const std::string name = Required(b, "name");
            auto it = map.find(name);
            if (it == map.end())
                Fail(Line(b), std::string("no ") + what + " named \"" + name + "\"");
            return it->second.get();
        };
        switch (t.kind) {
            case FieldTarget::Kind::Label: {
                SceneObject& o = ObjectNamed(b, Required(b, "object"));
                // Refused while loading, so a component bound to a label has one to write to.
                if (!o.label) Fail(Line(b), "object \"" + o.name + "\" has no text label");
                t.object = &o;
                break;
            }
            case FieldTarget::Kind::Object:
                t.object = &ObjectNamed(b, Required(b, "object"));
                break;
            case FieldTarget::Kind::Material:
                t.material = asset(scene.materials, "material");
                break;
            case FieldTarget::Kind::Timeline:
                t.timeline = asset(scene.timelines, "timeline");
                break;
            case FieldTarget::Kind::Animator:
                t.animator = asset(scene.animators, "animator");
                break;
            case FieldTarget::Kind::Sound:
                t.source = asset(scene.audioSources, "audio source");
                // A sound target needs two things: the source from the scene and the player that
                // all sources share, from the services.
                t.player = services_.sound;
                break;
            case FieldTarget::Kind::Clip:
                t.clip = asset(scene.clips, "clip");
                break;
            case FieldTarget::Kind::Number:
                // A missing value is refused before Float is called with its 0.
                if (!b.attribute("value")) Fail(Line(b), "<number> needs a \"value\" attribute");
                t.number = Float(b, "value", 0.0f);
                break;
        }
        return t;
    }

    void ReadButton(const pugi::xml_node& n) {
        CheckAttributes(n, {"object"});
        SceneObject& o = ObjectNamed(n, Required(n, "object"));
        // Holds even when the element lists no actions. A second <button> for the same object adds
        // its steps after those already there.
        o.isButton = true;
        for (pugi::xml_node a : n.children()) {
            if (a.type() != pugi::node_element) continue;
            const std::string_view kind = a.name();
            ActionStep step;
            step.line = Line(a);
            if (kind == "call") {
                CheckAttributes(a, {"handler", "on"});
                step.kind = ActionStep::Kind::Call;
                step.target = Required(a, "handler");
                // May be empty, in which case any component of the type satisfies CheckHandler.
                step.on = a.attribute("on").as_string();
                CheckHandler(a, step);
            } else if (kind == "show" || kind == "hide") {
                CheckAttributes(a, {"object"});
                step.kind = kind == "show" ? ActionStep::Kind::Show : ActionStep::Kind::Hide;
                // The lookup proves that the object exists, but the step keeps its name, not a
                // pointer.
                step.target = ObjectNamed(a, Required(a, "object")).name;
            } else if (kind == "load") {
                CheckAttributes(a, {"scene"});
                step.kind = ActionStep::Kind::Load;
                step.target = Required(a, "scene");
                // An empty function tests false, and the scene name is then taken as written.
                if (checks_.sceneExists && !checks_.sceneExists(step.target)) {
                    Fail(step.line, "no scene named \"" + step.target + "\" to load");
                }
            } else {
                Fail(step.line, "unknown button action <" + std::string(kind) + ">");
            }
            o.actions.push_back(step);
        }
    }

    // Checks a call from the outside in: the Type.Method form, the type, the method, and last
    // whether this scene has a component to run it. The first failing test gives the message, so a
    // misspelt type is not reported as a missing component.
    void CheckHandler(const pugi::xml_node& a, const ActionStep& step) const {
        const HandlerRef h = ResolveHandler(registry_, step.target);
        if (!h.qualified) {
            Fail(step.line, "handler \"" + step.target + "\" must be written Type.Method");
        }
        const std::string typeName(h.typeName);
        if (h.type == nullptr) Fail(step.line, "unknown component type \"" + typeName + "\"");
        if (h.handler == nullptr) {
            Fail(step.line, "unknown handler \"" + std::string(h.method) +
                                "\" of component type \"" + typeName + "\"");
        }
        bool present = false;
        for (const auto& c : out_.components) {
            // With an "on", the type must match and the component must sit on that very object;
            // one of the same type elsewhere does not count.
            if (c->TypeName() == typeName && (step.on.empty() || c->Owner().name == step.on)) {
                present = true;
            }
        }
        if (!present) {
            Fail(Line(a), "no component \"" + typeName + "\"" +
                              (step.on.empty() ? "" : " on \"" + step.on + "\"") +
                              " in this scene for handler \"" + step.target + "\"");
        }
    }

    // These three are references to the caller's arguments, which must outlive the Reader.
    // ParseScene ensures that by using a temporary within a single statement.
    const ComponentRegistry& registry_;
    const Services& services_;
    const SceneChecks& checks_;
    std::unordered_set<std::string> drawable_;                          // sprites found drawable
    std::unordered_map<std::string_view, SceneObject*> objectsByName_;  // views of o.name
    LoadedScene out_;
};

}  // namespace

LoadedScene ParseScene(std::string_view text, std::string_view fileName,
                       const ComponentRegistry& registry, const Services& services,
                       const SceneChecks& checks) {
    return Reader(text, fileName, registry, services, checks).Read();
}

LoadedScene ParseScene(std::string_view text, std::string_view fileName,
                       const ComponentRegistry& registry, const Services& services,
                       const std::function<bool(std::string_view)>& sceneExists) {
    // Only sceneExists is filled in; the other checks stay as SceneChecks sets them. The local
    // outlives the call that refers to it.
    SceneChecks checks;
    checks.sceneExists = sceneExists;
    return ParseScene(text, fileName, registry, services, checks);
}

}  // namespace zk
