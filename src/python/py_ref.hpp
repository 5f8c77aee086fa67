#pragma once

// An owning reference to a Python object: move-only, released on scope exit.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace zentak::python {

class PyRef {
  public:
    PyRef() = default;
    static PyRef steal(PyObject* object) { return PyRef(object); }
    static PyRef borrow(PyObject* object) {
        Py_XINCREF(object);
        return PyRef(object);
    }
    PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept {
        PyRef old(std::exchange(object_, std::exchange(other.object_, nullptr)));
        return *this;
    }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    ~PyRef() { Py_XDECREF(object_); }

    PyObject* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Hands the reference to the caller.
    PyObject* release() { return std::exchange(object_, nullptr); }

  private:
    explicit PyRef(PyObject* object) : object_(object) {}
    PyObject* object_ = nullptr;
};

// Runs an entry point body, turning C++ exceptions into Python ones so that
// none crosses into the interpreter. `fault` is the module's exception for
// internal faults.
template <typename Body>
auto guarded(PyObject* fault, Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(fault, e.what());
    } catch (...) {
        PyErr_SetString(fault, "unknown internal fault");
    }
    return decltype(body())();
}

}  // namespace zentak::python
