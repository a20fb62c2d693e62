#include "platform/scene_file.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <set>

#include "platform/errors.h"

namespace zk {

namespace {

class Reader {
public:
    Reader(std::string_view text, std::string_view fileName, const ComponentRegistry& registry,
           const Services& services)
        : text_(text), file_(fileName), registry_(registry), services_(services) {}

    LoadedScene Read() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed) {
            Fail(LineAt(static_cast<std::size_t>(parsed.offset)),
                 std::string("not well-formed XML: ") + parsed.description());
        }
        const pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "scene") != 0) {
            Fail(Line(root), "the root element must be <scene>, not <" + std::string(root.name()) +
                                 ">");
        }
        out_.scene = std::make_unique<Scene>();
        Scene& scene = *out_.scene;
        scene.name = root.attribute("name").as_string();
        scene.file = std::string(file_);

        // Assets and objects first, so that everything else can refer to them by name.
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view kind = n.name();
            if (kind == "material") ReadMaterial(n);
            else if (kind == "audio") ReadAudio(n);
            else if (kind == "clip") ReadClip(n);
        }
        for (pugi::xml_node n : root.children("object")) ReadObject(n, nullptr);
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view kind = n.name();
            if (kind == "timeline") ReadTimeline(n);
            else if (kind == "animator") ReadAnimator(n);
            else if (kind != "material" && kind != "audio" && kind != "clip" &&
                     kind != "object" && kind != "component" && kind != "button") {
                Fail(Line(n), "unknown element <" + std::string(kind) + ">");
            }
        }
        for (pugi::xml_node n : root.children("component")) ReadComponent(n);
        for (pugi::xml_node n : root.children("button")) ReadButton(n);
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw SceneError(std::string(file_) + ":" + std::to_string(line) + ": " + message);
    }

    int LineAt(std::size_t offset) const {
        int line = 1;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') ++line;
        }
        return line;
    }
    int Line(const pugi::xml_node& n) const {
        return LineAt(static_cast<std::size_t>(n.offset_debug()));
    }

    std::string Required(const pugi::xml_node& n, const char* attr) const {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) Fail(Line(n), "<" + std::string(n.name()) + "> needs a \"" + attr + "\" attribute");
        return a.as_string();
    }

    double Number(const pugi::xml_node& n, const char* attr, double fallback) const {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        const std::string_view s = a.as_string();
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || ptr != s.data() + s.size()) {
            Fail(Line(n), "\"" + std::string(s) + "\" is not a number (attribute " + attr + ")");
        }
        return v;
    }

    bool Flag(const pugi::xml_node& n, const char* attr, bool fallback) const {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        const std::string_view s = a.as_string();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
        Fail(Line(n), "\"" + std::string(s) + "\" is not true or false (attribute " + attr + ")");
    }

    Color ColorOf(const pugi::xml_node& n, const char* attr) const {
        Color c;
        if (!ParseColor(n.attribute(attr).as_string(), c)) {
            Fail(Line(n), "\"" + std::string(n.attribute(attr).as_string()) +
                              "\" is not a colour #RRGGBB or #RRGGBBAA (attribute " + attr + ")");
        }
        return c;
    }

    SceneObject& ObjectNamed(const pugi::xml_node& n, const std::string& name) const {
        SceneObject* o = out_.scene->FindAny(name);
        if (o == nullptr) Fail(Line(n), "no object named \"" + name + "\"");
        return *o;
    }

    void ReadMaterial(const pugi::xml_node& n) {
        auto m = std::make_unique<Material>();
        m->name = Required(n, "name");
        m->color = ColorOf(n, "color");
        out_.scene->materials[m->name] = std::move(m);
    }

    void ReadAudio(const pugi::xml_node& n) {
        auto a = std::make_unique<AudioSource>();
        a->name = Required(n, "name");
        a->mute = Flag(n, "mute", false);
        out_.scene->audioSources[a->name] = std::move(a);
    }

    void ReadClip(const pugi::xml_node& n) {
        auto c = std::make_unique<SoundClip>();
        c->name = Required(n, "name");
        c->frequency = static_cast<float>(Number(n, "frequency", 880.0));
        c->seconds = static_cast<float>(Number(n, "seconds", 0.08));
        out_.scene->clips[c->name] = std::move(c);
    }

    void ReadObject(const pugi::xml_node& n, SceneObject* parent) {
        static const std::set<std::string, std::less<>> kKnown = {
            "name", "x", "y", "w", "h", "shown", "canvas", "scale-factor", "color", "radius",
            "sprite", "text", "font", "text-color", "align", "bold", "material", "renderer"};
        auto owned = std::make_unique<SceneObject>();
        SceneObject& o = *owned;
        o.name = Required(n, "name");
        o.line = Line(n);
        o.parent = parent;
        o.localPosition = Vec3{static_cast<float>(Number(n, "x", 0.0)),
                               static_cast<float>(Number(n, "y", 0.0)), 0.0f};
        o.sizeDelta = Vec2{static_cast<float>(Number(n, "w", 100.0)),
                           static_cast<float>(Number(n, "h", 100.0))};
        o.shown = Flag(n, "shown", true);
        if (const pugi::xml_attribute c = n.attribute("canvas")) {
            const std::string_view mode = c.as_string();
            if (mode == "camera") o.canvas = CanvasMode::Camera;
            else if (mode == "screen") o.canvas = CanvasMode::Screen;
            else Fail(o.line, "canvas must be \"screen\" or \"camera\", not \"" + std::string(mode) + "\"");
            o.canvasScale = static_cast<float>(Number(n, "scale-factor", 1.0));
            if (!(o.canvasScale > 0.0f)) Fail(o.line, "scale-factor must be positive");
        }
        if (n.attribute("color")) o.imageColor = ColorOf(n, "color");
        o.cornerRadius = static_cast<float>(Number(n, "radius", 0.0));
        o.sprite = n.attribute("sprite").as_string();
        if (n.attribute("text")) {
            TextPart t;
            t.text = n.attribute("text").as_string();
            t.fontSize = static_cast<float>(Number(n, "font", 32.0));
            if (n.attribute("text-color")) t.color = ColorOf(n, "text-color");
            if (n.attribute("align")) {
                t.align = n.attribute("align").as_string();
                if (t.align != "left" && t.align != "center" && t.align != "right") {
                    Fail(o.line, "align must be left, center or right");
                }
            }
            t.bold = Flag(n, "bold", false);
            o.label = t;
        }
        if (n.attribute("material")) {
            const std::string m = n.attribute("material").as_string();
            auto it = out_.scene->materials.find(m);
            if (it == out_.scene->materials.end()) Fail(o.line, "no material named \"" + m + "\"");
            o.material = it->second.get();
            o.hasRenderer = true;
        }
        o.hasRenderer = o.hasRenderer || Flag(n, "renderer", false);
        for (pugi::xml_attribute a : n.attributes()) {
            if (!kKnown.contains(a.name())) o.style[a.name()] = a.as_string();
        }

        if (parent != nullptr) parent->children.push_back(&o);
        else out_.scene->roots.push_back(&o);
        out_.scene->objects.push_back(std::move(owned));
        for (pugi::xml_node child : n.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "object") != 0) {
                Fail(Line(child), "only <object> may stand inside <object>, not <" +
                                      std::string(child.name()) + ">");
            }
            ReadObject(child, &o);
        }
    }

    void ReadTimeline(const pugi::xml_node& n) {
        auto t = std::make_unique<Timeline>();
        t->name = Required(n, "name");
        t->duration = Number(n, "duration", 1.0);
        const std::string wrap = n.attribute("wrap").as_string("hold");
        if (wrap == "hold") t->wrapMode = Timeline::WrapMode::Hold;
        else if (wrap == "loop") t->wrapMode = Timeline::WrapMode::Loop;
        else if (wrap == "none") t->wrapMode = Timeline::WrapMode::None;
        else Fail(Line(n), "wrap must be hold, loop or none, not \"" + wrap + "\"");
        for (pugi::xml_node tr : n.children("track")) {
            Timeline::Track track;
            track.object = &ObjectNamed(tr, Required(tr, "object"));
            track.property = Required(tr, "property");
            if (track.property != "alpha" && track.property != "scale") {
                Fail(Line(tr), "a track animates alpha or scale, not \"" + track.property + "\"");
            }
            track.from = static_cast<float>(Number(tr, "from", 0.0));
            track.to = static_cast<float>(Number(tr, "to", 1.0));
            t->tracks.push_back(track);
        }
        out_.scene->timelines[t->name] = std::move(t);
    }

    void ReadAnimator(const pugi::xml_node& n) {
        auto a = std::make_unique<Animator>();
        a->name = Required(n, "name");
        a->defaultState = n.attribute("default").as_string();
        for (pugi::xml_node st : n.children("state")) {
            Animator::State s;
            s.name = Required(st, "name");
            s.trigger = st.attribute("trigger").as_string();
            if (st.attribute("object")) s.object = &ObjectNamed(st, st.attribute("object").as_string());
            s.from = static_cast<float>(Number(st, "from", 0.0));
            s.to = static_cast<float>(Number(st, "to", 1.0));
            s.duration = Number(st, "duration", 0.5);
            a->states.push_back(s);
        }
        out_.scene->animators[a->name] = std::move(a);
    }

    void ReadComponent(const pugi::xml_node& n) {
        const std::string typeName = Required(n, "type");
        const ComponentType* type = registry_.Get(typeName);
        if (type == nullptr) Fail(Line(n), "unknown component type \"" + typeName + "\"");
        SceneObject& owner = ObjectNamed(n, Required(n, "on"));
        std::unique_ptr<SceneComponent> c = type->create();
        ComponentAttach::Set(*c, owner, typeName);
        // Unbound references name themselves when used.
        for (const auto& [field, binding] : type->fields) {
            if (binding.kind == FieldTarget::Kind::Number) continue;
            FieldTarget unbound;
            unbound.kind = binding.kind;
            unbound.what = typeName + "." + field;
            binding.set(*c, unbound);
        }
        for (pugi::xml_node b : n.children()) {
            if (b.type() != pugi::node_element) continue;
            Bind(*type, *c, b, typeName);
        }
        out_.components.push_back(std::move(c));
    }

    void Bind(const ComponentType& type, SceneComponent& c, const pugi::xml_node& b,
              const std::string& typeName) {
        static const std::map<std::string, FieldTarget::Kind, std::less<>> kKinds = {
            {"label", FieldTarget::Kind::Label},       {"object", FieldTarget::Kind::Object},
            {"material", FieldTarget::Kind::Material}, {"timeline", FieldTarget::Kind::Timeline},
            {"animator", FieldTarget::Kind::Animator}, {"sound", FieldTarget::Kind::Sound},
            {"clip", FieldTarget::Kind::Clip},         {"number", FieldTarget::Kind::Number}};
        auto kind = kKinds.find(b.name());
        if (kind == kKinds.end()) Fail(Line(b), "unknown binding <" + std::string(b.name()) + ">");
        const std::string field = Required(b, "field");
        auto f = type.fields.find(field);
        if (f == type.fields.end()) {
            Fail(Line(b), "unknown field \"" + field + "\" of component type \"" + typeName + "\"");
        }
        if (f->second.kind != kind->second) {
            Fail(Line(b), "field \"" + field + "\" of \"" + typeName + "\" cannot be bound by <" +
                              std::string(b.name()) + ">");
        }
        FieldTarget t;
        t.kind = kind->second;
        t.what = typeName + "." + field;
        Scene& scene = *out_.scene;
        auto asset = [&](auto& map, const char* what) -> auto* {
            const std::string name = Required(b, "name");
            auto it = map.find(name);
            if (it == map.end()) Fail(Line(b), std::string("no ") + what + " named \"" + name + "\"");
            return it->second.get();
        };
        switch (t.kind) {
            case FieldTarget::Kind::Label: {
                SceneObject& o = ObjectNamed(b, Required(b, "object"));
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
                t.player = services_.sound;
                break;
            case FieldTarget::Kind::Clip:
                t.clip = asset(scene.clips, "clip");
                break;
            case FieldTarget::Kind::Number:
                if (!b.attribute("value")) Fail(Line(b), "<number> needs a \"value\" attribute");
                t.number = Number(b, "value", 0.0);
                break;
        }
        f->second.set(c, t);
    }

    void ReadButton(const pugi::xml_node& n) {
        SceneObject& o = ObjectNamed(n, Required(n, "object"));
        o.isButton = true;
        for (pugi::xml_node a : n.children()) {
            if (a.type() != pugi::node_element) continue;
            const std::string_view kind = a.name();
            ActionStep step;
            step.line = Line(a);
            if (kind == "call") {
                step.kind = ActionStep::Kind::Call;
                step.target = Required(a, "handler");
                step.on = a.attribute("on").as_string();
                CheckHandler(a, step);
            } else if (kind == "show" || kind == "hide") {
                step.kind = kind == "show" ? ActionStep::Kind::Show : ActionStep::Kind::Hide;
                step.target = ObjectNamed(a, Required(a, "object")).name;
            } else if (kind == "load") {
                step.kind = ActionStep::Kind::Load;
                step.target = Required(a, "scene");
            } else {
                Fail(step.line, "unknown button action <" + std::string(kind) + ">");
            }
            o.actions.push_back(step);
        }
    }

    void CheckHandler(const pugi::xml_node& a, const ActionStep& step) const {
        const std::size_t dot = step.target.find('.');
        if (dot == std::string::npos) {
            Fail(step.line, "handler \"" + step.target + "\" must be written Type.Method");
        }
        const std::string typeName = step.target.substr(0, dot);
        const std::string method = step.target.substr(dot + 1);
        const ComponentType* type = registry_.Get(typeName);
        if (type == nullptr) Fail(step.line, "unknown component type \"" + typeName + "\"");
        if (!type->handlers.contains(method)) {
            Fail(step.line, "unknown handler \"" + method + "\" of component type \"" + typeName + "\"");
        }
        bool present = false;
        for (const auto& c : out_.components) {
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

    std::string_view text_;
    std::string_view file_;
    const ComponentRegistry& registry_;
    const Services& services_;
    LoadedScene out_;
};

}  // namespace

LoadedScene ParseScene(std::string_view text, std::string_view fileName,
                       const ComponentRegistry& registry, const Services& services) {
    return Reader(text, fileName, registry, services).Read();
}

bool ParseColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    auto hex = [&](std::size_t i, std::uint8_t& v) {
        unsigned value = 0;
        const auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || p != text.data() + i + 2) return false;
        v = static_cast<std::uint8_t>(value);
        return true;
    };
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 255;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

}  // namespace zk
