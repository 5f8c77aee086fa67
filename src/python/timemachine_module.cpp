// The _zentak_timemachine module: the TimeMachine handle and version().
// Converts text in and out and maps engine errors to Python exceptions.

#include <expected>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "engine/time_machine.hpp"
#include "json/reader.hpp"
#include "python/py_ref.hpp"

namespace {

using zentak::engine::TimeMachine;
using zentak::python::guarded;
using zentak::python::PyRef;

// Shared by version() and the module's __version__ constant, so the two always agree.
constexpr const char kVersion[] = "0.2.0";
// Used only in the wrong-thread message of with_engine; the dealloc message spells the same name
// out literally.
constexpr const char kTypeName[] = "_zentak_timemachine::PyTimeMachine";

// Per-module state, sized by module_def and filled by module_exec. Both fields are strong
// references that module_traverse reports and module_clear drops.
struct ModuleState {
    PyObject* time_machine_type;
    PyObject* internal_fault;
};

ModuleState* module_state(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

// Instance layout of the TimeMachine type. engine is owned by the handle and deleted only in
// time_machine_dealloc on the owner thread. owner_thread is the creator's thread ident. borrowed
// is set by with_engine while a method body runs.
struct PyTimeMachine {
    PyObject_HEAD TimeMachine* engine;
    unsigned long owner_thread;
    bool borrowed;
};

// Reaches the module state through the instance's type. This works because module_exec creates the
// type with PyType_FromModuleAndSpec, so methods need no module argument.
ModuleState* state_of(PyObject* self) {
    return static_cast<ModuleState*>(PyType_GetModuleState(Py_TYPE(self)));
}

// Raises `type` with the printed engine error, whole: built with its length,
// so a NUL inside the message does not cut it.
void raise_engine_error(PyObject* type, const zentak::engine::EngineError& error) {
    const std::string printed = error.printed();
    // "replace" turns invalid UTF-8 into U+FFFD instead of failing. If decoding still fails (out
    // of memory), that error is left set and nothing else is raised.
    PyRef message = PyRef::steal(
        PyUnicode_DecodeUTF8(printed.data(), static_cast<Py_ssize_t>(printed.size()), "replace"));
    if (message) PyErr_SetObject(type, message.get());
}

// UTF-8 of a str argument; a TypeError naming the argument otherwise.
bool utf8_argument(PyObject* value, const char* function, const char* argument,
                   std::string_view& out) {
    // Type is checked before any conversion so the error names the function and argument. %.200s
    // caps the type name's length.
    if (!PyUnicode_Check(value)) {
        PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be str, not %.200s", function,
                     argument, Py_TYPE(value)->tp_name);
        return false;
    }
    Py_ssize_t size = 0;
    // The returned buffer belongs to the str object, so `out` stays valid only while `value` is
    // alive. Null here (for example, a lone surrogate) leaves Python's own exception set.
    const char* data = PyUnicode_AsUTF8AndSize(value, &size);
    if (data == nullptr) return false;
    out = std::string_view(data, static_cast<std::size_t>(size));
    return true;
}

PyObject* time_machine_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    // Fetched before guarded because guarded needs the module's fault exception to report C++
    // exceptions.
    ModuleState* state = static_cast<ModuleState*>(PyType_GetModuleState(type));
    return guarded(state->internal_fault, [&]() -> PyObject* {
        static const char* keywords[] = {"spec_json", nullptr};
        PyObject* spec_object = nullptr;
        // "O:TimeMachine" takes one object of any type; the type check is left to utf8_argument so
        // its message names spec_json.
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:TimeMachine",
                                         const_cast<char**>(keywords), &spec_object)) {
            return nullptr;
        }
        std::string_view spec_json;
        if (!utf8_argument(spec_object, "TimeMachine", "spec_json", spec_json)) return nullptr;
        auto created = TimeMachine::create(spec_json);
        // A spec the engine rejects is an input error, so it surfaces as ValueError.
        if (!created) {
            raise_engine_error(PyExc_ValueError, created.error());
            return nullptr;
        }
        // The engine is built before the Python object, and the unique_ptr frees it if tp_alloc
        // fails. An invalid spec or an allocation failure therefore never leaves a half-filled
        // handle.
        auto engine = std::make_unique<TimeMachine>(std::move(*created));
        PyRef self = PyRef::steal(type->tp_alloc(type, 0));
        if (!self) return nullptr;
        auto* handle = reinterpret_cast<PyTimeMachine*>(self.get());
        // Ownership passes to the handle here; from now on only time_machine_dealloc deletes it.
        handle->engine = engine.release();
        // Every later method call and the dealloc compare against this ident.
        handle->owner_thread = PyThread_get_thread_ident();
        handle->borrowed = false;
        return self.release();
    });
}

// Frees the engine only on the creating thread; on any other thread the engine is leaked and a
// RuntimeError is reported as unraisable. Fetch/Restore keep any exception already in flight from
// being lost or replaced.
void time_machine_dealloc(PyObject* self) noexcept {
    auto* handle = reinterpret_cast<PyTimeMachine*>(self);
    PyTypeObject* type = Py_TYPE(self);
    if (handle->engine != nullptr) {
        if (handle->owner_thread == PyThread_get_thread_ident()) {
            delete handle->engine;
        } else {
            // The handle belongs to its creating thread: report and leave its
            // contents alone rather than release them here.
            PyObject *saved_type, *saved_value, *saved_traceback;
            PyErr_Fetch(&saved_type, &saved_value, &saved_traceback);
            PyErr_SetString(PyExc_RuntimeError,
                            "_zentak_timemachine::PyTimeMachine is unsendable, but is being "
                            "dropped on another thread");
            // No object is passed: the hook must not keep a handle that is
            // being destroyed.
            PyErr_WriteUnraisable(nullptr);
            PyErr_Restore(saved_type, saved_value, saved_traceback);
        }
        // Cleared on both paths so the pointer is not left dangling in the memory being freed.
        handle->engine = nullptr;
    }
    // Memory is freed before the type reference is dropped, because that Py_DECREF may destroy the
    // heap type that tp_free belongs to.
    type->tp_free(self);
    Py_DECREF(type);
}

// Runs `body` on the handle's engine after the checks every method makes: the
// calling thread is the creator's, and the handle is not already in use (it
// is marked in use while the body runs).
template <typename Body>
PyObject* with_engine(PyObject* self, Body&& body) {
    ModuleState* state = state_of(self);
    auto* handle = reinterpret_cast<PyTimeMachine*>(self);
    // The thread check comes first and raises InternalFault, a BaseException subclass, since this
    // is misuse rather than bad input.
    if (handle->owner_thread != PyThread_get_thread_ident()) {
        PyErr_Format(state->internal_fault, "%s is unsendable, but sent to another thread",
                     kTypeName);
        return nullptr;
    }
    // Catches re-entry on the same thread, for example a progress callback or signal handler
    // calling command() or load() on the handle being used.
    if (handle->borrowed) {
        PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
        return nullptr;
    }
    // The flag is reset in a destructor so it clears even when body throws into guarded; otherwise
    // one C++ exception would lock the handle for good.
    struct Borrow {
        bool& flag;
        explicit Borrow(bool& f) : flag(f) { flag = true; }
        ~Borrow() { flag = false; }
    } borrow(handle->borrowed);
    return body(*handle->engine);
}

// Stops a command between chunks of work when a signal handler raises. The
// command holds the interpreter lock, so it may run the handlers itself: a
// KeyboardInterrupt (or whatever a handler raises) then stands as the
// command's exception.
zentak::engine::Cancellation on_signals() {
    // PyErr_CheckSignals returns -1 with the handler's exception set, so a true here means that
    // exception is already pending when the command stops.
    return zentak::engine::Cancellation([] { return PyErr_CheckSignals() != 0; });
}

PyObject* text_result(const std::expected<std::string, zentak::engine::EngineError>& answer) {
    if (!answer) {
        // A failure raised by a callback of the engine's (a progress
        // function, a signal handler) stands.
        if (!PyErr_Occurred()) raise_engine_error(PyExc_RuntimeError, answer.error());
        return nullptr;
    }
    // "strict": a response that is not valid UTF-8 raises UnicodeDecodeError rather than being
    // altered.
    return PyUnicode_DecodeUTF8(answer->data(), static_cast<Py_ssize_t>(answer->size()), "strict");
}

PyObject* time_machine_command(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    return guarded(state_of(self)->internal_fault, [&]() -> PyObject* {
        static const char* keywords[] = {"cmd_json", nullptr};
        PyObject* cmd_object = nullptr;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:command", const_cast<char**>(keywords),
                                         &cmd_object)) {
            return nullptr;
        }
        return with_engine(self, [&](TimeMachine& engine) -> PyObject* {
            std::string_view cmd_json;
            if (!utf8_argument(cmd_object, "command", "cmd_json", cmd_json)) return nullptr;
            // A fresh Cancellation per call; it only polls signals and holds no per-handle state.
            auto cancel = on_signals();
            return text_result(engine.command(cmd_json, cancel));
        });
    });
}

// The bytes of a bytes-like object, held for the life of the view.
class BufferView {
  public:
    // Non-copyable so a Py_buffer is released exactly once; it is released only if acquire
    // succeeded.
    BufferView() = default;
    BufferView(const BufferView&) = delete;
    BufferView& operator=(const BufferView&) = delete;
    ~BufferView() {
        if (held_) PyBuffer_Release(&view_);
    }
    bool acquire(PyObject* object) {
        // PyBUF_SIMPLE asks for one contiguous byte block; an exporter that cannot give it raises
        // and leaves held_ false.
        held_ = PyObject_GetBuffer(object, &view_, PyBUF_SIMPLE) == 0;
        return held_;
    }
    // Valid only after a successful acquire and until the view is destroyed.
    std::string_view text() const {
        return {static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len)};
    }

  private:
    Py_buffer view_{};
    bool held_ = false;
};

PyObject* time_machine_load(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    return guarded(state_of(self)->internal_fault, [&]() -> PyObject* {
        // "$" makes skip_bad_lines and progress keyword-only. "p" stores the argument's truth
        // value as 0 or 1.
        static const char* keywords[] = {"data", "skip_bad_lines", "progress", nullptr};
        PyObject* data = nullptr;
        int skip_bad_lines = 0;
        PyObject* progress = Py_None;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$pO:load", const_cast<char**>(keywords),
                                         &data, &skip_bad_lines, &progress)) {
            return nullptr;
        }
        // Checked before with_engine, so a bad progress argument fails without touching the
        // handle.
        if (progress != Py_None && !PyCallable_Check(progress)) {
            PyErr_Format(PyExc_TypeError, "load() argument 'progress' must be callable, not %.200s",
                         Py_TYPE(progress)->tp_name);
            return nullptr;
        }
        return with_engine(self, [&](TimeMachine& engine) -> PyObject* {
            std::string_view text;
            // Declared outside the branches so the bytes behind `text` stay held until engine.load
            // returns.
            BufferView buffer;
            if (PyUnicode_Check(data)) {
                if (!utf8_argument(data, "load", "data", text)) return nullptr;
            } else if (PyObject_CheckBuffer(data)) {
                if (!buffer.acquire(data)) return nullptr;
                text = buffer.text();
                // Bytes load as the str they decode to would; others are refused
                // as decoding would refuse them.
                zentak::json::Utf8Fault fault;
                if (!zentak::json::valid_utf8(text, &fault)) {
                    // "sOnns" builds UnicodeDecodeError(encoding, object, start, end, reason) from
                    // the fault found by valid_utf8. If building it fails, that failure's
                    // exception stands instead.
                    PyObject* error =
                        PyObject_CallFunction(PyExc_UnicodeDecodeError, "sOnns", "utf-8", data,
                                              static_cast<Py_ssize_t>(fault.start),
                                              static_cast<Py_ssize_t>(fault.end), fault.reason);
                    if (error != nullptr) {
                        // PyErr_SetObject takes its own reference, so ours is dropped right after.
                        PyErr_SetObject(PyExc_UnicodeDecodeError, error);
                        Py_DECREF(error);
                    }
                    return nullptr;
                }
            } else {
                PyErr_Format(
                    PyExc_TypeError,
                    "load() argument 'data' must be str or a bytes-like object, not %.200s",
                    Py_TYPE(data)->tp_name);
                return nullptr;
            }
            zentak::engine::LoadOptions options;
            options.skip_bad_lines = skip_bad_lines != 0;
            if (progress != Py_None) {
                // `progress` is a borrowed pointer, which is fine because the arguments outlive
                // this call. The lambda returns false only when the callback raised; that
                // exception stays set and text_result lets it stand.
                options.progress = [progress](std::size_t done) {
                    PyRef answer = PyRef::steal(
                        PyObject_CallFunction(progress, "n", static_cast<Py_ssize_t>(done)));
                    return static_cast<bool>(answer);
                };
            }
            auto cancel = on_signals();
            return text_result(engine.load(text, cancel, options));
        });
    });
}

// No arguments (METH_NOARGS). info() returns a plain string, so there is no engine error to map.
PyObject* time_machine_info(PyObject* self, PyObject*) noexcept {
    return guarded(state_of(self)->internal_fault, [&]() -> PyObject* {
        return with_engine(self, [&](TimeMachine& engine) -> PyObject* {
            const std::string answer = engine.info();
            return PyUnicode_DecodeUTF8(answer.data(), static_cast<Py_ssize_t>(answer.size()),
                                        "strict");
        });
    });
}

PyObject* module_version(PyObject*, PyObject*) noexcept {
    return PyUnicode_FromString(kVersion);
}

// The keyword functions are stored as PyCFunction, as METH_KEYWORDS requires. The detour through
// void(*)() avoids a direct cast between incompatible function types. The zero entry ends the
// table.
PyMethodDef time_machine_methods[] = {
    {"command", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(time_machine_command)),
     METH_VARARGS | METH_KEYWORDS,
     "command($self, cmd_json)\n--\n\nApply a command JSON and return the response JSON."},
    {"load", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(time_machine_load)),
     METH_VARARGS | METH_KEYWORDS,
     "load($self, data, *, skip_bad_lines=False, progress=None)\n--\n\n"
     "Load JSON-lines text (str or UTF-8 bytes) as the \"load\" command does and return\n"
     "its answer. With skip_bad_lines, lines that do not parse are skipped and the answer\n"
     "adds \"skipped\" and \"bad_lines\" (the first ten, with their errors). progress, when\n"
     "given, is called with the bytes read so far every few megabytes."},
    {"info", time_machine_info, METH_NOARGS,
     "info($self)\n--\n\nThe loaded log in figures as JSON: records, first and last ts, and\n"
     "records per symbol and per event kind."},
    {nullptr, nullptr, 0, nullptr},
};

// The "--" line after the signature lets inspect read it as __text_signature__.
constexpr const char kClassDoc[] =
    "TimeMachine(spec_json)\n--\n\n"
    "A recorded-market time machine driven by JSON commands.\n"
    "\n"
    "`unsendable`: the handle caches the last report, so it is bound to the thread\n"
    "that created it.";

PyType_Slot time_machine_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(time_machine_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(time_machine_dealloc)},
    {Py_tp_methods, time_machine_methods},
    {Py_tp_doc, const_cast<char*>(kClassDoc)},
    {0, nullptr},
};

// Only Py_TPFLAGS_DEFAULT: the type cannot be subclassed and does not take part in garbage
// collection. Instances are sizeof(PyTimeMachine) with no variable part.
PyType_Spec time_machine_spec = {
    "_zentak_timemachine.TimeMachine",
    sizeof(PyTimeMachine),
    0,
    Py_TPFLAGS_DEFAULT,
    time_machine_slots,
};

// Runs once per module object under multi-phase init. On -1 the exception is left set; fields
// already filled are released later by module_clear or module_free.
int module_exec(PyObject* module) noexcept {
    ModuleState* state = module_state(module);
    // Bound to the module so PyType_GetModuleState in state_of finds this state.
    state->time_machine_type = PyType_FromModuleAndSpec(module, &time_machine_spec, nullptr);
    if (state->time_machine_type == nullptr) return -1;
    // The state keeps its own references; the module gets others.
    if (PyModule_AddObjectRef(module, "TimeMachine", state->time_machine_type) < 0) return -1;
    // Derived from BaseException so a plain `except Exception` does not swallow internal faults.
    state->internal_fault = PyErr_NewExceptionWithDoc(
        "_zentak_timemachine.InternalFault",
        "A fault inside the module (a broken internal invariant or a misuse such as calling a\n"
        "handle from another thread). Derived from BaseException: it is not an input error.",
        PyExc_BaseException, nullptr);
    if (state->internal_fault == nullptr) return -1;
    if (PyModule_AddObjectRef(module, "InternalFault", state->internal_fault) < 0) return -1;
    return PyModule_AddStringConstant(module, "__version__", kVersion);
}

// Reports both state references to the cycle collector; Py_VISIT skips null fields left by a
// failed exec.
int module_traverse(PyObject* module, visitproc visit, void* arg) {
    ModuleState* state = module_state(module);
    Py_VISIT(state->time_machine_type);
    Py_VISIT(state->internal_fault);
    return 0;
}

int module_clear(PyObject* module) {
    ModuleState* state = module_state(module);
    // Py_CLEAR sets each field to null, so module_free calling this again after module_clear drops
    // nothing twice.
    Py_CLEAR(state->time_machine_type);
    Py_CLEAR(state->internal_fault);
    return 0;
}

void module_free(void* module) {
    module_clear(static_cast<PyObject*>(module));
}

PyMethodDef module_methods[] = {
    {"version", module_version, METH_NOARGS, "version()\n--\n\nThe library version."},
    {nullptr, nullptr, 0, nullptr},
};

// The single exec slot selects multi-phase init; module_exec builds the type and exception.
PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

// m_size gives each module object its own ModuleState. m_traverse, m_clear and m_free keep its
// references visible to the collector and released with the module.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_zentak_timemachine",
    "Replay a recorded market-data log and see the market at any moment.",
    sizeof(ModuleState),
    module_methods,
    module_slots,
    module_traverse,
    module_clear,
    module_free,
};

}  // namespace

// Returns the definition rather than a module; the import system creates the module and then runs
// module_exec.
PyMODINIT_FUNC PyInit__zentak_timemachine() {
    return PyModuleDef_Init(&module_def);
}
