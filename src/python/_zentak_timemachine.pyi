__version__: str

class TimeMachine:
    """A recorded-market time machine driven by JSON commands."""

    def __init__(self, spec_json: str) -> None: ...
    def command(self, cmd_json: str) -> str:
        """Apply a command JSON and return the response JSON."""

def version() -> str:
    """The library version."""

class InternalFault(BaseException):
    """A fault inside the module, such as a handle used from another thread."""
