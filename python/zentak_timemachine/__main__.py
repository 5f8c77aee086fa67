from zentak_timemachine.cli import main

raise SystemExit(main())
